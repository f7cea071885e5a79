// Hostile and arbitrary input for every parser of the adb and phone layers: nothing may
// crash, and large inputs built to provoke regex backtracking still get the right answer.
#include "AdbCommandError.h"
#include "AppStatusReader.h"
#include "DeviceListParser.h"
#include "PermissionCheck.h"
#include "PhoneIdentity.h"
#include "VersionRule.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

const QString permission = QStringLiteral("android.permission.WRITE_SECURE_SETTINGS");

// Feeds one text to every parser; the results only have to exist.
void parseEverything(const QString& text) {
    (void)parseDeviceList(text);
    (void)readProp(text, QStringLiteral("ro.product.model"));
    (void)readProp(text, QStringLiteral("ro.build.version.release"));
    (void)detectRomFromGetprop(text);
    (void)firstNumber(text);
    (void)brandFromManufacturer(text);
    (void)parseCurrentUser(text);
    (void)packageListContains(text, QStringLiteral("com.orbelwick.zorvan"));
    (void)versionNameFromDumpsys(text);
    (void)versionCodeFromDumpsys(text);
    (void)parseAppVersion(text);
    // The same two numbers are among the shuffled tokens, so some of those texts can hold a block
    // for the user asked about.
    for (const qint64 user : {qint64(0), qint64(10)}) {
        (void)userSection(text, user);
        (void)permissionFromDumpsys(text, user);
    }
    // The text goes in whole and again as its last 16 characters; a shorter text is simply used
    // twice.
    const AdbCommandResult result{0, text, text.right(16), false};
    (void)permissionFromQuery(result);
    // Message and result both come from the input, so the two classifiers below see arbitrary text
    // in either place.
    const AdbCommandError error(text, result);
    (void)indicatesUnauthorized(error);
    (void)indicatesTransientDisconnect(error);
}

} // namespace

// The first two tests only require that the parsers return; the other two also check the answers.
// No time is measured, so a pattern that backtracks badly shows up as a very slow or hanging run.
class TestParserRobustness : public QObject {
    Q_OBJECT

private slots:
    void arbitraryBytes();
    void shuffledTokens();
    void longRunsOfBlankLines();
    void longLines();
};

void TestParserRobustness::arbitraryBytes() {
    // The fixed seed gives the same inputs in each run, so a failing round can be repeated.
    QRandomGenerator random(20240501);
    for (int round = 0; round < 1500; ++round) {
        // Sizes run from 0 to 2047, so empty input can occur. The bytes may start uninitialized
        // because the loop below sets each one.
        QByteArray bytes(random.bounded(2048), Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        // The two decodings stress different things: UTF-8 turns invalid sequences into
        // replacement characters, while Latin-1 keeps one character per byte, control characters
        // included.
        parseEverything(QString::fromUtf8(bytes));
        parseEverything(QString::fromLatin1(bytes));
    }
}

// The list also holds a number beyond qint64, a lone surrogate, a null character and a Unicode
// line separator. Decoding bytes as UTF-8 never yields a lone surrogate, so arbitraryBytes can't
// cover that one.
void TestParserRobustness::shuffledTokens() {
    // Pieces of the real formats, so that the parsers get past their first checks.
    const QStringList tokens{QStringLiteral("User "),
                             QStringLiteral("10"),
                             QStringLiteral("0"),
                             QStringLiteral(":"),
                             QStringLiteral("\n"),
                             QStringLiteral("\r\n"),
                             QStringLiteral(" "),
                             QStringLiteral("\t"),
                             QStringLiteral("["),
                             QStringLiteral("]"),
                             QStringLiteral("]: ["),
                             QStringLiteral("ro.product.model"),
                             QStringLiteral("ro.miui.ui.version.name"),
                             QStringLiteral("versionCode="),
                             QStringLiteral("versionName="),
                             QStringLiteral("4.5.1"),
                             permission,
                             QStringLiteral(": granted=true"),
                             QStringLiteral(": granted=false"),
                             QStringLiteral(", userId="),
                             QStringLiteral("package:com.orbelwick.zorvan"),
                             QStringLiteral("List of devices attached"),
                             QStringLiteral("device"),
                             QStringLiteral("model:"),
                             QStringLiteral("_"),
                             QStringLiteral("999999999999999999999"),
                             QStringLiteral("granted"),
                             QStringLiteral("denied"),
                             QStringLiteral("手机"),
                             QString(QChar(0xD800)),
                             QString(QChar(0)),
                             QStringLiteral("\u2028")};
    QRandomGenerator random(7);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Between 0 and 59 pieces, so the empty text is possible here too.
        const int count = random.bounded(60);
        for (int i = 0; i < count; ++i)
            text += tokens.at(random.bounded(tokens.size()));
        parseEverything(text);
    }
}

void TestParserRobustness::longRunsOfBlankLines() {
    // Both runs have 200,000 characters. A search that rescanned the rest from each line start of
    // the first would need about 2e10 steps.
    const QString blank(200000, QLatin1Char('\n'));
    const QString spaced = QStringLiteral(" \n").repeated(100000);

    // The header is indented and follows the run, so white space before "User" can begin to match
    // at any of the blank lines.
    const QString headerAfterBlank = blank + QStringLiteral("  User 10: a\n  ") + permission +
                                     QStringLiteral(": granted=true\n");
    QCOMPARE(permissionFromDumpsys(headerAfterBlank, 10), PermissionStatus::granted);
    QVERIFY(userSection(headerAfterBlank, 10));
    // Without a header each attempt fails, which is the costly case for a backtracking pattern.
    QCOMPARE(userSection(blank, 10), std::nullopt);
    QCOMPARE(userSection(spaced, 0), std::nullopt);
    // Here the run ends in something close to a header; the "x" before "User" must still rule it
    // out.
    QCOMPARE(userSection(spaced + QStringLiteral("xUser 0:"), 0), std::nullopt);

    // The next header is searched for across the same kind of run.
    const QString twoBlocks = QStringLiteral("User 0: a") + spaced + QStringLiteral("User 10: b");
    // The next block's "^\s*" starts at the first line start of the run.
    QCOMPARE(userSection(twoBlocks, 0), std::optional<QString>(QStringLiteral("User 0: a \n")));

    QCOMPARE(parseDeviceList(blank), QList<PhoneDevice>());
    // A property that isn't there reads as an empty string, not as a missing optional.
    QCOMPARE(readProp(blank, QStringLiteral("ro.x")), QString());
}

void TestParserRobustness::longLines() {
    const QString brackets(1000000, QLatin1Char(']'));
    // The value runs to the last bracket of the line: of 1,000,000 brackets one closes the entry
    // and 999,999 belong to the value.
    QCOMPARE(readProp(QStringLiteral("[ro.x]: [") + brackets, QStringLiteral("ro.x")),
             QString(brackets.size() - 1, QLatin1Char(']')));
    // Makes 20,000 entries that are never closed. Each must fail within its own line, so that the
    // complete entry after them is found and gives "v".
    const QString openLines = QStringLiteral("[ro.x]: [")
                                  .append(QString(50, QLatin1Char('a')))
                                  .append(QLatin1Char('\n'))
                                  .repeated(20000);
    QCOMPARE(readProp(openLines + QStringLiteral("[ro.x]: [v]"), QStringLiteral("ro.x")),
             QStringLiteral("v"));

    const QString digits(1000000, QLatin1Char('7'));
    // Neither the overflow nor the "x" glued to the digits may produce a code.
    QCOMPARE(versionCodeFromDumpsys(QStringLiteral("versionCode=") + digits + QLatin1Char('x')),
             std::nullopt);
    // The code ends at the space, so 7777 is read and the million digits behind it don't matter.
    QCOMPARE(versionCodeFromDumpsys(QStringLiteral("versionCode=") + digits.left(4) +
                                    QLatin1Char(' ') + digits),
             std::optional<qint64>(7777));
    QCOMPARE(firstNumber(QString(1000000, QLatin1Char('x')) + QStringLiteral("42")),
             std::optional<qint64>(42));
    // Three parts are enough: the first three ones give 1.1.1 and the rest is ignored.
    QCOMPARE(parseAppVersion(QStringLiteral("1.").repeated(200000)), (AppVersion{1, 1, 1}));
    // A third part too large for a number makes the whole version invalid; it is neither dropped
    // nor cut to a limit.
    QCOMPARE(parseAppVersion(QStringLiteral("1.1.") + digits), std::nullopt);
    QCOMPARE(parseAppVersion(digits), std::nullopt);
    // A name has no length limit and may end with the text instead of white space.
    QCOMPARE(
        versionNameFromDumpsys(QStringLiteral("versionName=") + QString(1000000, QLatin1Char('9'))),
        std::optional<QString>(QString(1000000, QLatin1Char('9'))));

    // Each line grants the permission but breaks off before the user number. Such a grant counts
    // for user 0 and says nothing about user 10, hence granted for one and unknown for the other.
    const QString halfLines =
        (permission + QStringLiteral(": granted=true, userId=\n")).repeated(50000);
    QCOMPARE(permissionFromDumpsys(halfLines, 10), PermissionStatus::unknown);
    QCOMPARE(permissionFromDumpsys(halfLines, 0), PermissionStatus::granted);

    // Repeats one field 100,000 times on a single line. It must stay one device, with the
    // underscore in "a_b" turned into a space.
    const QString wideLine =
        QStringLiteral("serial device ") + QStringLiteral("model:a_b ").repeated(100000);
    const QList<PhoneDevice> devices = parseDeviceList(wideLine);
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.at(0).model, QStringLiteral("a b"));
}

QTEST_GUILESS_MAIN(TestParserRobustness)
#include "tst_parser_robustness.moc"
