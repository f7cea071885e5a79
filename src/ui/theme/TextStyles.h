#pragma once

#include "AssistantPalette.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One text style of the window. Sizes and spacing are logical pixels.
struct TextStyle {
    qreal size = 13;
    qreal lineHeight = 1.5; // a multiple of size
    int weight = 400;       // 400 regular, 500 medium, 600 semi-bold
    qreal letterSpacing = 0;
    PaletteRole color = PaletteRole::primaryText;
    // Empty: the platform's default font comes first, then the fallback list.
    QString primaryFamily;

    bool operator==(const TextStyle&) const = default;
};

// "PingFang SC", "Microsoft YaHei UI", "Microsoft YaHei", "Segoe UI Symbol": asked for, in
// order, after a style's first family.
const QStringList& fallbackFontFamilies();

TextStyle baseTextStyle();
TextStyle noteTextStyle();
TextStyle titleTextStyle();
TextStyle monoTextStyle();
TextStyle sectionLabelTextStyle();
TextStyle secondaryTextStyle();
TextStyle pillTextStyle();

// By the style's short name as QML uses it: "base", "note", "title", "mono", "sectionLabel",
// "secondary", "pill". None for another name.
std::optional<TextStyle> textStyleNamed(const QString& name);

// The font of a style: the style's own family (or platformFamily when it has none), then the
// fallback list. The size is kept fractional (11.5, 12.5) by going through points;
// logicalDpi is the screen's, which turns the points back into the same pixels.
QFont textStyleFont(const TextStyle& style, const QString& platformFamily, qreal logicalDpi);
// The same with the whole family list of a style without a family of its own (textFontFamilies).
QFont textStyleFont(const TextStyle& style, const QStringList& families, qreal logicalDpi);

// The family list of every style without a family of its own: the platform's family, the
// family the platform sets Chinese in (resolved once, so that each size and weight finds its
// Chinese glyphs in the first fallback), then the fallback list; empty names and repeats left
// out.
QStringList textFontFamilies(const QString& platformFamily, const QString& chineseFamily);

// The family that `font` sets a Chinese character in; empty when it sets none.
QString chineseFontFamily(const QFont& font);

// The application's default font: the platform font with the Chinese family and the fallback
// list after its family (textFontFamilies).
QFont defaultTextFont(const QFont& platformFont, const QString& chineseFamily = {});

// How far down a text's first line has to move to stand on the baseline that a line of the same
// font holding a Chinese character gets. Latin-only text is laid out with the ascent of the
// platform's Latin font, Chinese text with that of the CJK fallback: with equal line boxes the
// Latin one would ride up beside the Chinese one. Zero for a line that holds Chinese, and
// wherever one font sets both scripts.
qreal chineseBaselineShift(const QFont& font, const QString& text);

// What sets a first line, as far as its baseline goes: nothing, the font's first family alone,
// a Chinese character among others (which leaves no shift), or other fallback fonts.
enum class LineFonts { empty, firstFamilyOnly, chinese, other };
LineFonts lineFontsOf(QStringView firstLine, const std::function<bool(char32_t)>& inFirstFamily);

// chineseBaselineShift with what it learns kept per font: a line that the font's first family
// sets alone gets the font's one shift, a line with Chinese none; only other lines are laid out.
class ChineseBaselineShifts {
public:
    qreal shift(const QFont& font, const QString& text);

private:
    struct PerFont {
        QRawFont firstFamily;
        std::optional<qreal> firstFamilyShift;
    };
    QHash<QString, PerFont> m_fonts;
};
