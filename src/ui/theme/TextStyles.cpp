#include "TextStyles.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>

namespace {

// Stands for Chinese text: laid out with whatever font the style gives to Han characters.
constexpr QChar chineseReferenceCharacter(0x4E2D); // 中

// The ascent of the first line, laid out without a width limit.
qreal firstLineAscent(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.ascent() : 0;
}

} // namespace

const QStringList& fallbackFontFamilies() {
    static const QStringList families{
        QStringLiteral("PingFang SC"),
        QStringLiteral("Microsoft YaHei UI"),
        QStringLiteral("Microsoft YaHei"),
        QStringLiteral("Segoe UI Symbol"),
    };
    return families;
}

TextStyle baseTextStyle() {
    return {};
}

TextStyle noteTextStyle() {
    TextStyle style;
    style.size = 11.5;
    style.color = PaletteRole::tertiaryText;
    return style;
}

TextStyle titleTextStyle() {
    TextStyle style;
    style.size = 18;
    style.weight = 600;
    style.letterSpacing = -0.15;
    style.lineHeight = 1.35;
    return style;
}

TextStyle monoTextStyle() {
    TextStyle style;
    style.primaryFamily = QStringLiteral("Menlo");
    style.size = 11.5;
    style.lineHeight = 1.6;
    style.color = PaletteRole::secondaryText;
    return style;
}

TextStyle sectionLabelTextStyle() {
    TextStyle style;
    style.size = 11.5;
    style.weight = 500;
    style.color = PaletteRole::tertiaryText;
    return style;
}

TextStyle secondaryTextStyle() {
    TextStyle style;
    style.color = PaletteRole::secondaryText;
    return style;
}

TextStyle pillTextStyle() {
    TextStyle style;
    style.size = 12;
    style.color = PaletteRole::secondaryText;
    return style;
}

std::optional<TextStyle> textStyleNamed(const QString& name) {
    if (name == QLatin1String("base"))
        return baseTextStyle();
    if (name == QLatin1String("note"))
        return noteTextStyle();
    if (name == QLatin1String("title"))
        return titleTextStyle();
    if (name == QLatin1String("mono"))
        return monoTextStyle();
    if (name == QLatin1String("sectionLabel"))
        return sectionLabelTextStyle();
    if (name == QLatin1String("secondary"))
        return secondaryTextStyle();
    if (name == QLatin1String("pill"))
        return pillTextStyle();
    return std::nullopt;
}

QFont textStyleFont(const TextStyle& style, const QString& platformFamily, qreal logicalDpi) {
    return textStyleFont(style, textFontFamilies(platformFamily, {}), logicalDpi);
}

QFont textStyleFont(const TextStyle& style, const QStringList& families, qreal logicalDpi) {
    QFont font;
    if (style.primaryFamily.isEmpty()) {
        font.setFamilies(families);
    } else {
        QStringList own = fallbackFontFamilies();
        own.prepend(style.primaryFamily);
        font.setFamilies(own);
    }
    if (!style.primaryFamily.isEmpty())
        font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(style.size * 72.0 / (logicalDpi > 0 ? logicalDpi : 72.0));
    font.setWeight(QFont::Weight(style.weight));
    if (style.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return font;
}

QStringList textFontFamilies(const QString& platformFamily, const QString& chineseFamily) {
    QStringList families;
    for (const QString& family :
         QStringList{platformFamily, chineseFamily} + fallbackFontFamilies()) {
        if (!family.isEmpty() && !families.contains(family, Qt::CaseInsensitive))
            families.append(family);
    }
    return families;
}

QString chineseFontFamily(const QFont& font) {
    QTextLayout layout(QString(chineseReferenceCharacter), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QString() : runs.first().rawFont().familyName();
}

QFont defaultTextFont(const QFont& platformFont, const QString& chineseFamily) {
    QFont font = platformFont;
    font.setFamilies(textFontFamilies(platformFont.family(), chineseFamily));
    return font;
}

qreal chineseBaselineShift(const QFont& font, const QString& text) {
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    if (firstLine.isEmpty())
        return 0;
    return std::max<qreal>(0, firstLineAscent(font, firstLine + chineseReferenceCharacter) -
                                  firstLineAscent(font, firstLine));
}

LineFonts lineFontsOf(QStringView firstLine, const std::function<bool(char32_t)>& inFirstFamily) {
    if (firstLine.isEmpty())
        return LineFonts::empty;
    LineFonts fonts = LineFonts::firstFamilyOnly;
    for (const char32_t c : firstLine.toUcs4()) {
        // Chinese brings the tallest ascent along with it, whatever else the line holds.
        if (QChar::script(c) == QChar::Script_Han)
            return LineFonts::chinese;
        if (!inFirstFamily(c))
            fonts = LineFonts::other;
    }
    return fonts;
}

qreal ChineseBaselineShifts::shift(const QFont& font, const QString& text) {
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    PerFont& known = m_fonts[font.key()];
    if (!known.firstFamily.isValid())
        known.firstFamily = QRawFont::fromFont(font);
    const LineFonts fonts = lineFontsOf(
        firstLine, [&known](char32_t c) { return known.firstFamily.supportsCharacter(c); });
    switch (fonts) {
    case LineFonts::empty:
    case LineFonts::chinese:
        return 0;
    case LineFonts::firstFamilyOnly:
        // Every such line has the first family's ascent: the shift is the font's.
        if (!known.firstFamilyShift)
            known.firstFamilyShift = chineseBaselineShift(font, firstLine);
        return *known.firstFamilyShift;
    case LineFonts::other:
        break;
    }
    return chineseBaselineShift(font, firstLine);
}
