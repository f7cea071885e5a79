#pragma once

#include "AssistantVocabulary.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

// The platform's light or dark appearance.
enum class Brightness { light, dark };

// The twenty colour roles of a palette, in the palette's order.
enum class PaletteRole {
    windowBackground,
    neutralSurface,
    cardSurface,
    mutedFill,
    selectedFill,
    divider,
    strongBorder,
    primaryText,
    secondaryText,
    tertiaryText,
    accent,
    accentHover,
    blueTint,
    green,
    greenTint,
    red,
    redTint,
    amber,
    amberTint,
    dialogBarrier,
};
inline constexpr int paletteRoleCount = 20;

// Every colour the window shows. Two constant instances exist, one per brightness.
struct AssistantPalette {
    Brightness brightness;
    QColor windowBackground;
    QColor neutralSurface;
    QColor cardSurface;
    QColor mutedFill;
    QColor selectedFill;
    QColor divider;
    QColor strongBorder;
    QColor primaryText;
    QColor secondaryText;
    QColor tertiaryText;
    QColor accent;
    QColor accentHover;
    QColor blueTint;
    QColor green;
    QColor greenTint;
    QColor red;
    QColor redTint;
    QColor amber;
    QColor amberTint;
    QColor dialogBarrier;

    QColor color(PaletteRole role) const;
    // Text, icon and border colour of a tone, and its fill.
    QColor toneStrong(ZorvanTone tone) const;
    QColor toneTint(ZorvanTone tone) const;
};

namespace PaletteDetail {
constexpr QColor rgb(unsigned value, int alpha = 0xFF) {
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), alpha);
}
} // namespace PaletteDetail

inline constexpr AssistantPalette lightAssistantPalette{
    Brightness::light,
    PaletteDetail::rgb(0xFCFCFC),
    PaletteDetail::rgb(0xF5F5F6),
    PaletteDetail::rgb(0xFFFFFF),
    PaletteDetail::rgb(0xEFEFF1),
    PaletteDetail::rgb(0xE8E8EB),
    PaletteDetail::rgb(0xE7E7EA),
    PaletteDetail::rgb(0xD6D6DB),
    PaletteDetail::rgb(0x1C1C1F),
    PaletteDetail::rgb(0x6B6E76),
    PaletteDetail::rgb(0x9B9EA6),
    PaletteDetail::rgb(0x2383E2),
    PaletteDetail::rgb(0x1D76CF),
    PaletteDetail::rgb(0x2383E2, 0x1A),
    PaletteDetail::rgb(0x2E9C5A),
    PaletteDetail::rgb(0x2E9C5A, 0x1A),
    PaletteDetail::rgb(0xDC3E42),
    PaletteDetail::rgb(0xE5484D, 0x17),
    PaletteDetail::rgb(0xAD6800),
    PaletteDetail::rgb(0xF5A524, 0x1F),
    PaletteDetail::rgb(0x242528, 0x47),
};

inline constexpr AssistantPalette darkAssistantPalette{
    Brightness::dark,
    PaletteDetail::rgb(0x111113),
    PaletteDetail::rgb(0x0C0C0E),
    PaletteDetail::rgb(0x18181B),
    PaletteDetail::rgb(0x202024),
    PaletteDetail::rgb(0x26262B),
    PaletteDetail::rgb(0x26262B),
    PaletteDetail::rgb(0x34343A),
    PaletteDetail::rgb(0xECECEE),
    PaletteDetail::rgb(0x8E929B),
    PaletteDetail::rgb(0x62656D),
    PaletteDetail::rgb(0x3B8EEA),
    PaletteDetail::rgb(0x529DEE),
    PaletteDetail::rgb(0x4C9DF0, 0x24),
    PaletteDetail::rgb(0x3DB26E),
    PaletteDetail::rgb(0x3DB26E, 0x24),
    PaletteDetail::rgb(0xF06368),
    PaletteDetail::rgb(0xF06368, 0x21),
    PaletteDetail::rgb(0xF0A531),
    PaletteDetail::rgb(0xF0A531, 0x24),
    PaletteDetail::rgb(0x000000, 0x99),
};

// The dark palette for a dark platform; the light one otherwise, also when the brightness is
// unknown.
const AssistantPalette& paletteOf(std::optional<Brightness> brightness);

// "windowBackground", "accent", ...: the role's name as QML reads it from Theme.
QString paletteRoleName(PaletteRole role);
std::optional<PaletteRole> paletteRoleFromName(const QString& name);

QString brightnessName(Brightness brightness);
// The tone for its name ("amber"); none for an unknown name.
std::optional<ZorvanTone> toneFromName(const QString& name);
