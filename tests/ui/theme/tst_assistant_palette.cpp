#include "AssistantPalette.h"
#include "TextStyles.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

Q_DECLARE_METATYPE(PaletteRole)
Q_DECLARE_METATYPE(ZorvanTone)
Q_DECLARE_METATYPE(LineFonts)

class TestAssistantPalette : public QObject {
    Q_OBJECT

private slots:
    void roleColours_data();
    void roleColours();
    void everyRoleIsNamedOnce();
    void paletteOfBrightness();
    void toneColours_data();
    void toneColours();
    void textStyles_data();
    void textStyles();
    void styleFontPutsThePlatformFamilyFirst();
    void monoFontPutsMenloFirst();
    void styleFontKeepsFractionalSizes();
    void chineseBaselineShift_data();
    void chineseBaselineShift();
    void textFontFamilies_data();
    void textFontFamilies();
    void lineFonts_data();
    void lineFonts();
    void keptShiftsEqualTheLaidOutOnes_data();
    void keptShiftsEqualTheLaidOutOnes();
};

void TestAssistantPalette::roleColours_data() {
    QTest::addColumn<PaletteRole>("role");
    QTest::addColumn<QString>("light"); // #AARRGGBB
    QTest::addColumn<QString>("dark");

    QTest::newRow("windowBackground") << PaletteRole::windowBackground << "#FFFCFCFC"
                                      << "#FF111113";
    QTest::newRow("neutralSurface") << PaletteRole::neutralSurface << "#FFF5F5F6"
                                    << "#FF0C0C0E";
    QTest::newRow("cardSurface") << PaletteRole::cardSurface << "#FFFFFFFF"
                                 << "#FF18181B";
    QTest::newRow("mutedFill") << PaletteRole::mutedFill << "#FFEFEFF1"
                               << "#FF202024";
    QTest::newRow("selectedFill") << PaletteRole::selectedFill << "#FFE8E8EB"
                                  << "#FF26262B";
    QTest::newRow("divider") << PaletteRole::divider << "#FFE7E7EA"
                             << "#FF26262B";
    QTest::newRow("strongBorder") << PaletteRole::strongBorder << "#FFD6D6DB"
                                  << "#FF34343A";
    QTest::newRow("primaryText") << PaletteRole::primaryText << "#FF1C1C1F"
                                 << "#FFECECEE";
    QTest::newRow("secondaryText") << PaletteRole::secondaryText << "#FF6B6E76"
                                   << "#FF8E929B";
    QTest::newRow("tertiaryText") << PaletteRole::tertiaryText << "#FF9B9EA6"
                                  << "#FF62656D";
    QTest::newRow("accent") << PaletteRole::accent << "#FF2383E2"
                            << "#FF3B8EEA";
    QTest::newRow("accentHover") << PaletteRole::accentHover << "#FF1D76CF"
                                 << "#FF529DEE";
    QTest::newRow("blueTint") << PaletteRole::blueTint << "#1A2383E2"
                              << "#244C9DF0";
    QTest::newRow("green") << PaletteRole::green << "#FF2E9C5A"
                           << "#FF3DB26E";
    QTest::newRow("greenTint") << PaletteRole::greenTint << "#1A2E9C5A"
                               << "#243DB26E";
    QTest::newRow("red") << PaletteRole::red << "#FFDC3E42"
                         << "#FFF06368";
    QTest::newRow("redTint") << PaletteRole::redTint << "#17E5484D"
                             << "#21F06368";
    QTest::newRow("amber") << PaletteRole::amber << "#FFAD6800"
                           << "#FFF0A531";
    QTest::newRow("amberTint") << PaletteRole::amberTint << "#1FF5A524"
                               << "#24F0A531";
    QTest::newRow("dialogBarrier") << PaletteRole::dialogBarrier << "#47242528"
                                   << "#99000000";
}

void TestAssistantPalette::roleColours() {
    QFETCH(PaletteRole, role);
    QFETCH(QString, light);
    QFETCH(QString, dark);

    QCOMPARE(lightAssistantPalette.color(role).name(QColor::HexArgb).toUpper(), light);
    QCOMPARE(darkAssistantPalette.color(role).name(QColor::HexArgb).toUpper(), dark);
}

void TestAssistantPalette::everyRoleIsNamedOnce() {
    QSet<QString> names;
    for (int i = 0; i < paletteRoleCount; ++i) {
        const auto role = static_cast<PaletteRole>(i);
        const QString name = paletteRoleName(role);
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        QCOMPARE(paletteRoleFromName(name), role);
    }
    QCOMPARE(paletteRoleFromName(QStringLiteral("background")), std::nullopt);
}

void TestAssistantPalette::paletteOfBrightness() {
    QCOMPARE(paletteOf(Brightness::light).brightness, Brightness::light);
    QCOMPARE(paletteOf(Brightness::dark).brightness, Brightness::dark);
    // Unknown brightness: light.
    QCOMPARE(&paletteOf(std::nullopt), &lightAssistantPalette);
    QCOMPARE(&paletteOf(Brightness::dark), &darkAssistantPalette);
}

void TestAssistantPalette::toneColours_data() {
    QTest::addColumn<ZorvanTone>("tone");
    QTest::addColumn<PaletteRole>("strong");
    QTest::addColumn<PaletteRole>("tint");

    QTest::newRow("neutral") << ZorvanTone::neutral << PaletteRole::secondaryText
                             << PaletteRole::mutedFill;
    QTest::newRow("blue") << ZorvanTone::blue << PaletteRole::accent << PaletteRole::blueTint;
    QTest::newRow("green") << ZorvanTone::green << PaletteRole::green << PaletteRole::greenTint;
    QTest::newRow("amber") << ZorvanTone::amber << PaletteRole::amber << PaletteRole::amberTint;
    QTest::newRow("red") << ZorvanTone::red << PaletteRole::red << PaletteRole::redTint;
}

void TestAssistantPalette::toneColours() {
    QFETCH(ZorvanTone, tone);
    QFETCH(PaletteRole, strong);
    QFETCH(PaletteRole, tint);

    for (const AssistantPalette* palette : {&lightAssistantPalette, &darkAssistantPalette}) {
        QCOMPARE(palette->toneStrong(tone), palette->color(strong));
        QCOMPARE(palette->toneTint(tone), palette->color(tint));
    }
    QCOMPARE(toneFromName(toneName(tone)), tone);
}

void TestAssistantPalette::textStyles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<qreal>("lineHeight");
    QTest::addColumn<int>("weight");
    QTest::addColumn<qreal>("letterSpacing");
    QTest::addColumn<PaletteRole>("color");
    QTest::addColumn<QString>("primaryFamily");

    QTest::newRow("base") << "base" << 13.0 << 1.5 << 400 << 0.0 << PaletteRole::primaryText << "";
    QTest::newRow("note") << "note" << 11.5 << 1.5 << 400 << 0.0 << PaletteRole::tertiaryText << "";
    QTest::newRow("title") << "title" << 18.0 << 1.35 << 600 << -0.15 << PaletteRole::primaryText
                           << "";
    QTest::newRow("mono") << "mono" << 11.5 << 1.6 << 400 << 0.0 << PaletteRole::secondaryText
                          << "Menlo";
    QTest::newRow("sectionLabel") << "sectionLabel" << 11.5 << 1.5 << 500 << 0.0
                                  << PaletteRole::tertiaryText << "";
    QTest::newRow("secondary") << "secondary" << 13.0 << 1.5 << 400 << 0.0
                               << PaletteRole::secondaryText << "";
    QTest::newRow("pill") << "pill" << 12.0 << 1.5 << 400 << 0.0 << PaletteRole::secondaryText
                          << "";
}

void TestAssistantPalette::textStyles() {
    QFETCH(QString, name);
    QFETCH(qreal, size);
    QFETCH(qreal, lineHeight);
    QFETCH(int, weight);
    QFETCH(qreal, letterSpacing);
    QFETCH(PaletteRole, color);
    QFETCH(QString, primaryFamily);

    const std::optional<TextStyle> style = textStyleNamed(name);
    QVERIFY(style);
    QCOMPARE(style->size, size);
    QCOMPARE(style->lineHeight, lineHeight);
    QCOMPARE(style->weight, weight);
    QCOMPARE(style->letterSpacing, letterSpacing);
    QCOMPARE(style->color, color);
    QCOMPARE(style->primaryFamily, primaryFamily);
}

void TestAssistantPalette::styleFontPutsThePlatformFamilyFirst() {
    const QFont font = textStyleFont(titleTextStyle(), QStringLiteral("Platform Sans"), 72);
    QCOMPARE(font.families(), QStringList({"Platform Sans", "PingFang SC", "Microsoft YaHei UI",
                                           "Microsoft YaHei", "Segoe UI Symbol"}));
    QCOMPARE(font.weight(), QFont::DemiBold);
    QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
    // Fonts keep spacing in 1/64 px.
    QVERIFY(qAbs(font.letterSpacing() - -0.15) < 1.0 / 64);

    const QFont application = defaultTextFont(QFont(QStringLiteral("Platform Sans")));
    QCOMPARE(application.families(), font.families());
}

void TestAssistantPalette::monoFontPutsMenloFirst() {
    const QFont font = textStyleFont(monoTextStyle(), QStringLiteral("Platform Sans"), 72);
    QCOMPARE(font.families(), QStringList({"Menlo", "PingFang SC", "Microsoft YaHei UI",
                                           "Microsoft YaHei", "Segoe UI Symbol"}));
    QCOMPARE(font.styleHint(), QFont::Monospace);
}

void TestAssistantPalette::styleFontKeepsFractionalSizes() {
    // 11.5 logical pixels on a 96-dpi screen are 8.625 points, which turn back into 11.5 px.
    QCOMPARE(textStyleFont(noteTextStyle(), QString(), 96).pointSizeF(), 8.625);
    QCOMPARE(textStyleFont(noteTextStyle(), QString(), 72).pointSizeF(), 11.5);
}

void TestAssistantPalette::chineseBaselineShift_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shifted");

    // The platform's Latin font has a smaller ascent than the CJK fallback.
    QTest::newRow("Latin only") << QString() << "vivo" << true;
    QTest::newRow("digits") << QString() << "4.6.0" << true;
    QTest::newRow("Chinese only") << QString() << "华为" << false;
    QTest::newRow("mixed") << QString() << "检查Zorvan" << false;
    QTest::newRow("Chinese on a later line") << QString() << "Xiaomi 14\n已连接" << true;
    QTest::newRow("empty") << QString() << "" << false;
    // As PingFang on macOS: one font for both scripts leaves Latin text where it is.
    QTest::newRow("one font for both scripts") << "Noto Sans CJK SC"
                                               << "Xiaomi 14" << false;
}

void TestAssistantPalette::chineseBaselineShift() {
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(bool, shifted);

    const QString platform = QGuiApplication::font().family();
    if (QFontInfo(QFont(platform)).family().contains(QLatin1String("CJK")))
        QSKIP("The platform font sets Chinese itself");
    if (!family.isEmpty() && !QFontDatabase::hasFamily(family))
        QSKIP("Needs fonts-noto-cjk");
    TextStyle style = baseTextStyle();
    const QFont font = textStyleFont(style, family.isEmpty() ? platform : family, 72);
    const qreal shift = ::chineseBaselineShift(font, text);
    if (shifted)
        QVERIFY2(shift >= 1, qPrintable(QString::number(shift)));
    else
        QCOMPARE(shift, 0.0);
}

void TestAssistantPalette::textFontFamilies_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QStringList>("families");

    const QStringList fallbacks = fallbackFontFamilies();
    QTest::newRow("Chinese from another font")
        << "DejaVu Sans"
        << "Noto Sans CJK JP" << QStringList{"DejaVu Sans", "Noto Sans CJK JP"} + fallbacks;
    QTest::newRow("one font for both scripts")
        << "Noto Sans CJK SC"
        << "Noto Sans CJK SC" << QStringList{"Noto Sans CJK SC"} + fallbacks;
    QTest::newRow("no Chinese font") << "DejaVu Sans"
                                     << "" << QStringList{"DejaVu Sans"} + fallbacks;
    QTest::newRow("Chinese from the fallback list")
        << ".AppleSystemUIFont"
        << "PingFang SC" << QStringList{".AppleSystemUIFont"} + fallbacks;
    QTest::newRow("a fallback as the platform's")
        << "pingfang sc"
        << "" << QStringList{"pingfang sc"} + fallbacks.mid(1);
}

void TestAssistantPalette::textFontFamilies() {
    QFETCH(QString, platform);
    QFETCH(QString, chinese);
    QFETCH(QStringList, families);

    QCOMPARE(::textFontFamilies(platform, chinese), families);
    QCOMPARE(defaultTextFont(QFont(platform), chinese).families(), families);
}

void TestAssistantPalette::lineFonts_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<LineFonts>("fonts");

    // The first family here holds ASCII alone.
    QTest::newRow("empty") << "" << LineFonts::empty;
    QTest::newRow("Latin") << "Xiaomi 14" << LineFonts::firstFamilyOnly;
    QTest::newRow("Chinese") << "华为" << LineFonts::chinese;
    QTest::newRow("Chinese after Latin") << "检查Zorvan" << LineFonts::chinese;
    QTest::newRow("Chinese after another font") << "•华" << LineFonts::chinese;
    QTest::newRow("full-width punctuation alone") << "：" << LineFonts::other;
    QTest::newRow("another font") << "Xiaomi ••••2C4D" << LineFonts::other;
    QTest::newRow("beyond the BMP") << QString::fromUcs4(U"\U0001F600") << LineFonts::other;
    QTest::newRow("Han beyond the BMP") << QString::fromUcs4(U"\U00020000") << LineFonts::chinese;
}

void TestAssistantPalette::lineFonts() {
    QFETCH(QString, line);
    QFETCH(LineFonts, fonts);

    QCOMPARE(lineFontsOf(line, [](char32_t c) { return c < 0x80; }), fonts);
}

void TestAssistantPalette::keptShiftsEqualTheLaidOutOnes_data() {
    QTest::addColumn<QString>("family");

    QTest::newRow("platform font") << QString();
    QTest::newRow("one font for both scripts") << "Noto Sans CJK SC";
}

// What is kept per font gives every text the shift that laying it out gives, in any order.
void TestAssistantPalette::keptShiftsEqualTheLaidOutOnes() {
    QFETCH(QString, family);

    if (!family.isEmpty() && !QFontDatabase::hasFamily(family))
        QSKIP("Needs fonts-noto-cjk");
    const QFont platform = QGuiApplication::font();
    const QString first = family.isEmpty() ? QFontInfo(platform).family() : family;
    const QString chinese = chineseFontFamily(defaultTextFont(QFont(first)));
    const QStringList texts{
        "vivo", "Xiaomi 14\n已连接", "4.6.0", "华为",   "检查Zorvan", "", "Xiaomi 14 ••••2C4D",
        "：",   "（vivo）",          "vivo",  "\n华为", "♦ ok"};
    for (const TextStyle& style : {baseTextStyle(), titleTextStyle(), noteTextStyle()}) {
        const QFont font = textStyleFont(style, ::textFontFamilies(first, chinese), 72);
        ChineseBaselineShifts kept;
        for (const QString& text : texts)
            QCOMPARE(kept.shift(font, text), ::chineseBaselineShift(font, text));
    }
}

QTEST_MAIN(TestAssistantPalette)
#include "tst_assistant_palette.moc"
