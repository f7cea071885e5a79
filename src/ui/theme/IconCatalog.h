#pragma once

#include <QString>

#include <span>

// The window's icons, by the code point that names them, and their names in the bundled icon
// font. The font has no glyphs at these code points: it draws an icon when the text is the
// icon's name (ligatures), so a Text shows `iconName(codePoint)` in `iconFontFamily`. Any
// non-zero letter spacing breaks the ligature and draws nothing.
struct IconEntry {
    char32_t codePoint;
    const char* name;
};

inline constexpr char32_t iconChevronRight = 0xF3D3;
inline constexpr char32_t iconBook = 0xF3E7;
inline constexpr char32_t iconCheckmark = 0xF3FD;
inline constexpr char32_t iconClose = 0xF404;
inline constexpr char32_t iconInfoCircle = 0xF44C;
inline constexpr char32_t iconLock = 0xF4C8;
inline constexpr char32_t iconArrowDownCircle = 0xF4EB;
inline constexpr char32_t iconArrowRight = 0xF50A;
inline constexpr char32_t iconArrowUpCircle = 0xF526;
inline constexpr char32_t iconUturnLeft = 0xF544;
inline constexpr char32_t iconCopy = 0xF634;
inline constexpr char32_t iconExclamationMark = 0xF655;
inline constexpr char32_t iconExclamationCircle = 0xF658;
inline constexpr char32_t iconWarningTriangle = 0xF660;
inline constexpr char32_t iconLightbulb = 0xF6DD;
inline constexpr char32_t iconLink = 0xF6E5;
inline constexpr char32_t iconQuestionCircle = 0xF78F;
inline constexpr char32_t iconSparkles = 0xF7E8;
inline constexpr char32_t iconTextAlignLeft = 0xF84B;
inline constexpr char32_t iconPhone = 0xF8CF;

// Where App's resources hold the icon font.
inline constexpr auto iconFontResource = ":/assets/fonts/Framework7Icons-Regular.ttf";

std::span<const IconEntry> iconCatalog();

// The icon's name in the font; empty for a code point the catalogue does not hold.
QString iconName(char32_t codePoint);

// Registers the font file with the application (once per path) and returns its family; empty
// when the file cannot be loaded.
QString loadIconFont(const QString& path = QString::fromLatin1(iconFontResource));
