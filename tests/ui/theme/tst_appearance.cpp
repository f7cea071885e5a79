#include "Appearance.h"
#include "Theme.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(Brightness)

class TestAppearance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void brightnessFromPalette_data();
    void brightnessFromPalette();
    void followsTheApplicationPalette();
    void settersNotifyOnlyOnChange();
    void themeFollowsAppearance();
    void themeLookups();

private:
    QPalette m_original;
};

void TestAppearance::init() {
    m_original = QGuiApplication::palette();
    Appearance::instance()->setBrightness(Brightness::light);
    Appearance::instance()->setReduceMotion(false);
}

void TestAppearance::cleanup() {
    QGuiApplication::setPalette(m_original);
    Appearance::instance()->setBrightness(Brightness::light);
    Appearance::instance()->setReduceMotion(false);
}

void TestAppearance::brightnessFromPalette_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<Brightness>("expected");

    QTest::newRow("light") << QColor("#ECECEC") << QColor("#000000") << Brightness::light;
    QTest::newRow("dark") << QColor("#1E1E1E") << QColor("#FFFFFF") << Brightness::dark;
    QTest::newRow("grey on grey tells nothing")
        << QColor("#808080") << QColor("#808080") << Brightness::light;
}

void TestAppearance::brightnessFromPalette() {
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(Brightness, expected);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    QCOMPARE(Appearance::brightnessFromPalette(palette), expected);
}

void TestAppearance::followsTheApplicationPalette() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QSKIP("Qt 6.5 and later report the colour scheme instead of the palette.");
#else
    Appearance* appearance = Appearance::instance();
    QSignalSpy changed(appearance, &Appearance::brightnessChanged);

    QPalette dark = m_original;
    dark.setColor(QPalette::Window, QColor("#1E1E1E"));
    dark.setColor(QPalette::WindowText, QColor("#F0F0F0"));
    QGuiApplication::setPalette(dark);
    QTRY_COMPARE(appearance->brightness(), Brightness::dark);
    QCOMPARE(changed.count(), 1);

    QGuiApplication::setPalette(m_original);
    QTRY_COMPARE(appearance->brightness(), Brightness::light);
    QCOMPARE(changed.count(), 2);
#endif
}

void TestAppearance::settersNotifyOnlyOnChange() {
    Appearance* appearance = Appearance::instance();
    QSignalSpy brightness(appearance, &Appearance::brightnessChanged);
    QSignalSpy motion(appearance, &Appearance::reduceMotionChanged);

    appearance->setBrightness(Brightness::light);
    appearance->setReduceMotion(false);
    QCOMPARE(brightness.count(), 0);
    QCOMPARE(motion.count(), 0);

    appearance->setBrightness(Brightness::dark);
    appearance->setReduceMotion(true);
    QVERIFY(appearance->isDark());
    QVERIFY(appearance->reduceMotion());
    QCOMPARE(brightness.count(), 1);
    QCOMPARE(motion.count(), 1);
}

void TestAppearance::themeFollowsAppearance() {
    Theme theme;
    QSignalSpy paletteChanged(&theme, &Theme::paletteChanged);
    QSignalSpy motionChanged(&theme, &Theme::reduceMotionChanged);
    ThemePalette* lightPalette = theme.palette();
    QCOMPARE(theme.accent(), QColor("#2383E2"));
    QCOMPARE(theme.windowBackground(), QColor("#FCFCFC"));
    QVERIFY(!theme.isDark());

    Appearance::instance()->setBrightness(Brightness::dark);
    QCOMPARE(paletteChanged.count(), 1);
    QVERIFY(theme.isDark());
    QVERIFY(theme.palette() != lightPalette);
    QVERIFY(theme.palette()->isDark());
    QCOMPARE(theme.accent(), QColor("#3B8EEA"));
    QCOMPARE(theme.windowBackground(), QColor("#111113"));
    QCOMPARE(theme.palette()->toneTint(QStringLiteral("blue")), darkAssistantPalette.blueTint);

    Appearance::instance()->setReduceMotion(true);
    QCOMPARE(motionChanged.count(), 1);
    QVERIFY(theme.reduceMotion());
}

void TestAppearance::themeLookups() {
    Theme theme;
    QCOMPARE(theme.iconFontFamily(), QStringLiteral("Framework7 Icons"));
    QCOMPARE(theme.icon(0xF3FD), QStringLiteral("checkmark"));
    QCOMPARE(theme.icon(0x41), QString());

    QCOMPARE(theme.palette()->toneStrong(QStringLiteral("amber")), QColor("#AD6800"));
    QCOMPARE(theme.palette()->toneStrong(QStringLiteral("neutral")), QColor("#6B6E76"));
    // An unknown tone name reads as neutral.
    QCOMPARE(theme.palette()->toneTint(QStringLiteral("purple")), QColor("#EFEFF1"));
    QCOMPARE(theme.palette()->color(QStringLiteral("divider")), QColor("#E7E7EA"));

    const QVariantMap note = theme.textStyle(QStringLiteral("note"));
    QCOMPARE(note.value("size").toReal(), 11.5);
    QCOMPARE(note.value("colorRole").toString(), QStringLiteral("tertiaryText"));

    const QFont mono = theme.font(QStringLiteral("mono"), 14, 600);
    QCOMPARE(mono.families().value(0), QStringLiteral("Menlo"));
    QCOMPARE(mono.weight(), QFont::DemiBold);
    const QFont base = theme.font(QStringLiteral("base"));
    QCOMPARE(base.families().value(0), QGuiApplication::font().family());
    QCOMPARE(base.families().value(1), QStringLiteral("PingFang SC"));
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
