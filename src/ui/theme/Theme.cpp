#include "Theme.h"

#include "Appearance.h"
#include "IconCatalog.h"
#include "TextStyles.h"
#include "WindowSizes.h"

#include <QGuiApplication>
#include <QScreen>

ThemePalette::ThemePalette(const AssistantPalette& palette, QObject* parent)
    : QObject(parent), m_palette(palette) {}

QColor ThemePalette::toneStrong(const QString& tone) const {
    return m_palette.toneStrong(toneFromName(tone).value_or(ZorvanTone::neutral));
}

QColor ThemePalette::toneTint(const QString& tone) const {
    return m_palette.toneTint(toneFromName(tone).value_or(ZorvanTone::neutral));
}

QColor ThemePalette::color(const QString& role) const {
    const std::optional<PaletteRole> known = paletteRoleFromName(role);
    return known ? m_palette.color(*known) : QColor(Qt::transparent);
}

Theme::Theme(QObject* parent)
    : QObject(parent), m_light(new ThemePalette(lightAssistantPalette, this)),
      m_dark(new ThemePalette(darkAssistantPalette, this)), m_iconFontFamily(loadIconFont()) {
    Appearance* appearance = Appearance::instance();
    connect(appearance, &Appearance::brightnessChanged, this, &Theme::followAppearance);
    connect(appearance, &Appearance::reduceMotionChanged, this, &Theme::reduceMotionChanged);
    m_palette = &paletteOf(appearance->brightness());
}

ThemePalette* Theme::palette() const {
    return isDark() ? m_dark : m_light;
}

bool Theme::isDark() const {
    return m_palette->brightness == Brightness::dark;
}

bool Theme::reduceMotion() const {
    return Appearance::instance()->reduceMotion();
}

QString Theme::icon(int codePoint) const {
    return iconName(char32_t(codePoint));
}

QVariantMap Theme::textStyle(const QString& name) const {
    const TextStyle style = textStyleNamed(name).value_or(baseTextStyle());
    return {
        {QStringLiteral("size"), style.size},
        {QStringLiteral("lineHeight"), style.lineHeight},
        {QStringLiteral("weight"), style.weight},
        {QStringLiteral("letterSpacing"), style.letterSpacing},
        {QStringLiteral("colorRole"), paletteRoleName(style.color)},
    };
}

QFont Theme::font(const QString& style, qreal size, int weight) const {
    TextStyle textStyle = textStyleNamed(style).value_or(baseTextStyle());
    if (size > 0)
        textStyle.size = size;
    if (weight > 0)
        textStyle.weight = weight;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The application font carries the family list resolved once at start. Where nobody
    // resolved it (tests, tools), the fixed fallback list follows the platform's family.
    QStringList families = QGuiApplication::font().families();
    if (families.size() < 2)
        families = textFontFamilies(QGuiApplication::font().family(), {});
    return textStyleFont(textStyle, families, screen ? screen->logicalDotsPerInchY() : 72.0);
}

qreal Theme::chineseBaselineShift(const QFont& font, const QString& text) const {
    return m_baselineShifts.shift(font, text);
}

qreal Theme::infoRowLabelWidth(qreal rowWidth, qreal widestLabel) const {
    return ::infoRowLabelWidth(rowWidth, widestLabel);
}

void Theme::followAppearance() {
    const AssistantPalette* next = &paletteOf(Appearance::instance()->brightness());
    if (next == m_palette)
        return;
    m_palette = next;
    emit paletteChanged();
}
