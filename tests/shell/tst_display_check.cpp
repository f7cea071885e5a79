/*
 * Tests the decision whether a graphical program would start without a display, and the message
 * shown in that case. The table hands in all the facts: the system, the command line, the chosen
 * platform and the X11 and Wayland display names. A platform named on the command line comes
 * before the one in the variable, and the platform then decides which display is needed, if any.
 * The message test checks only the form of the text.
 */
#include "DisplayCheck.h"

#include <QTest>

class TestDisplayCheck : public QObject {
    Q_OBJECT

private slots:
    void missing_data();
    void missing();
    void messageIsOneLineWithTheXvfbCommand();
};

// The last column is true when a display is missing, so false stands for a program that can start.
void TestDisplayCheck::missing_data() {
    QTest::addColumn<bool>("onLinux");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platformVariable");
    QTest::addColumn<QString>("x11Display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<bool>("missing");

    const QString none;
    // The program's own name comes first, as in argv, and the options follow it.
    const QStringList program{QStringLiteral("AssistantShell")};
    // Works on a copy, so the shared list with just the program name stays unchanged for the other
    // rows.
    const auto with = [&program](std::initializer_list<const char*> extra) {
        QStringList arguments = program;
        for (const char* argument : extra)
            arguments.append(QString::fromLatin1(argument));
        return arguments;
    };

    // Qt's own pick: X11 or Wayland, whichever is there.
    QTest::newRow("nothing at all") << true << program << none << none << none << true;
    // Qt Test turns a plain literal into a QString when it is streamed into a row, so ":0" fits
    // the column.
    QTest::newRow("X11") << true << program << none << ":0" << none << false;
    QTest::newRow("Wayland") << true << program << none << none << "wayland-0" << false;
    // A variable that is set but empty counts the same as one that isn't set.
    QTest::newRow("DISPLAY set but empty") << true << program << none << "" << none << true;
    QTest::newRow("macOS needs neither") << false << program << none << none << none << false;
    // A platform without a display, chosen either way.
    QTest::newRow("QT_QPA_PLATFORM=offscreen")
        << true << program << "offscreen" << none << none << false;
    // Only the part before the colon names the platform; the options after it must not keep "vnc"
    // from being recognized.
    QTest::newRow("QT_QPA_PLATFORM=vnc:size=800x600")
        << true << program << "vnc:size=800x600" << none << none << false;
    QTest::newRow("-platform offscreen")
        << true << with({"-platform", "offscreen"}) << none << none << none << false;
    QTest::newRow("--platform minimal")
        << true << with({"--platform", "minimal"}) << none << none << none << false;
    // The argument wins over the variable, the last argument over earlier ones.
    QTest::newRow("-platform xcb over QT_QPA_PLATFORM=offscreen")
        << true << with({"-platform", "xcb"}) << "offscreen" << none << none << true;
    QTest::newRow("-platform offscreen over QT_QPA_PLATFORM=xcb")
        << true << with({"-platform", "offscreen"}) << "xcb" << none << none << false;
    QTest::newRow("last -platform counts")
        << true << with({"-platform", "offscreen", "-platform", "xcb"}) << none << none << none
        << true;
    // The option is the last argument, so there is no name to read after it. The result is the
    // same as without the option: no display was found.
    QTest::newRow("-platform without a name")
        << true << with({"-platform"}) << none << none << none << true;
    // A display platform needs its own display.
    QTest::newRow("QT_QPA_PLATFORM=xcb with Wayland only")
        << true << program << "xcb" << none << "wayland-0" << true;
    QTest::newRow("QT_QPA_PLATFORM=xcb with X11") << true << program << "xcb"
                                                  << ":1" << none << false;
    // The name with its suffix is treated as Wayland, so the X11 display is of no use to it.
    QTest::newRow("QT_QPA_PLATFORM=wayland-egl with X11 only") << true << program << "wayland-egl"
                                                               << ":0" << none << true;
    // A semicolon separates platforms to be tried in turn, and one that can start is enough:
    // Wayland has no display here, but xcb has ":0".
    QTest::newRow("QT_QPA_PLATFORM=wayland;xcb with X11 only") << true << program << "wayland;xcb"
                                                               << ":0" << none << false;
    QTest::newRow("QT_QPA_PLATFORM=wayland;xcb with neither")
        << true << program << "wayland;xcb" << none << none << true;
    // Neither display exists, but the second entry needs none, so nothing is missing.
    QTest::newRow("QT_QPA_PLATFORM=xcb;offscreen falls back")
        << true << program << "xcb;offscreen" << none << none << false;
    // The X server named on the command line.
    QTest::newRow("-display :2") << true << with({"-display", ":2"}) << none << none << none
                                 << false;
}

void TestDisplayCheck::missing() {
    QFETCH(bool, onLinux);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platformVariable);
    QFETCH(QString, x11Display);
    QFETCH(QString, waylandDisplay);
    QFETCH(bool, missing);

    // The facts are filled in by hand and no environment variable is changed, so the rows for
    // Linux can be set up on any system.
    DisplayFacts facts;
    facts.onLinux = onLinux;
    facts.arguments = arguments;
    facts.platformVariable = platformVariable;
    facts.x11Display = x11Display;
    facts.waylandDisplay = waylandDisplay;
    QCOMPARE(displayMissing(facts), missing);
}

void TestDisplayCheck::messageIsOneLineWithTheXvfbCommand() {
    // The same path is expected at both ends of the message, first as the prefix and then inside
    // the suggested command.
    const QString program = QStringLiteral("./build/default/AssistantShell");
    const QString message = missingDisplayMessage(program);
    QVERIFY(!message.contains(u'\n'));
    QVERIFY(message.startsWith(program + u':'));
    // The command must come last with nothing after it, not even a full stop, so that it can be
    // copied to the end of the line. On failure the whole message is printed.
    QVERIFY2(message.endsWith(QStringLiteral("xvfb-run -a ") + program), qPrintable(message));
}

// Runs without any application object, so the functions tested here have to work before one is
// created.
QTEST_APPLESS_MAIN(TestDisplayCheck)
#include "tst_display_check.moc"
