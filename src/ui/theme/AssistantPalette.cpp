#include "AssistantPalette.h"

namespace {

// Same order as PaletteRole.
constexpr const char* roleNames[paletteRoleCount] = {
    "windowBackground", "neutralSurface", "cardSurface",  "mutedFill",
    "selectedFill",     "divider",        "strongBorder", "primaryText",
    "secondaryText",    "tertiaryText",   "accent",       "accentHover",
    "blueTint",         "green",          "greenTint",    "red",
    "redTint",          "amber",          "amberTint",    "dialogBarrier",
};

} // namespace

QColor AssistantPalette::color(PaletteRole role) const {
    switch (role) {
    case PaletteRole::windowBackground:
        return windowBackground;
    case PaletteRole::neutralSurface:
        return neutralSurface;
    case PaletteRole::cardSurface:
        return cardSurface;
    case PaletteRole::mutedFill:
        return mutedFill;
    case PaletteRole::selectedFill:
        return selectedFill;
    case PaletteRole::divider:
        return divider;
    case PaletteRole::strongBorder:
        return strongBorder;
    case PaletteRole::primaryText:
        return primaryText;
    case PaletteRole::secondaryText:
        return secondaryText;
    case PaletteRole::tertiaryText:
        return tertiaryText;
    case PaletteRole::accent:
        return accent;
    case PaletteRole::accentHover:
        return accentHover;
    case PaletteRole::blueTint:
        return blueTint;
    case PaletteRole::green:
        return green;
    case PaletteRole::greenTint:
        return greenTint;
    case PaletteRole::red:
        return red;
    case PaletteRole::redTint:
        return redTint;
    case PaletteRole::amber:
        return amber;
    case PaletteRole::amberTint:
        return amberTint;
    case PaletteRole::dialogBarrier:
        return dialogBarrier;
    }
    return {};
}

QColor AssistantPalette::toneStrong(ZorvanTone tone) const {
    switch (tone) {
    case ZorvanTone::neutral:
        return secondaryText;
    case ZorvanTone::blue:
        return accent;
    case ZorvanTone::green:
        return green;
    case ZorvanTone::amber:
        return amber;
    case ZorvanTone::red:
        return red;
    }
    return secondaryText;
}

QColor AssistantPalette::toneTint(ZorvanTone tone) const {
    switch (tone) {
    case ZorvanTone::neutral:
        return mutedFill;
    case ZorvanTone::blue:
        return blueTint;
    case ZorvanTone::green:
        return greenTint;
    case ZorvanTone::amber:
        return amberTint;
    case ZorvanTone::red:
        return redTint;
    }
    return mutedFill;
}

const AssistantPalette& paletteOf(std::optional<Brightness> brightness) {
    return brightness == Brightness::dark ? darkAssistantPalette : lightAssistantPalette;
}

QString paletteRoleName(PaletteRole role) {
    return QString::fromLatin1(roleNames[static_cast<int>(role)]);
}

std::optional<PaletteRole> paletteRoleFromName(const QString& name) {
    for (int i = 0; i < paletteRoleCount; ++i) {
        if (name == QLatin1String(roleNames[i]))
            return static_cast<PaletteRole>(i);
    }
    return std::nullopt;
}

QString brightnessName(Brightness brightness) {
    return brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

std::optional<ZorvanTone> toneFromName(const QString& name) {
    for (ZorvanTone tone : {ZorvanTone::neutral, ZorvanTone::blue, ZorvanTone::green,
                            ZorvanTone::amber, ZorvanTone::red}) {
        if (toneName(tone) == name)
            return tone;
    }
    return std::nullopt;
}
