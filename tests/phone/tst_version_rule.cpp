/*
 * Tests how the app's version name is turned into three numbers and how name and code together
 * decide whether an installed version is accepted. The first table covers parsing, where unusable
 * input gives an empty optional. The second covers the verdict with its reason text, for which the
 * name is judged before the code. A last test pins the minimum values that the second table's rows
 * are built around.
 */
#include "VersionRule.h"

#include <QtTest>

// These optionals appear as table columns, and Qt Test stores column values by their meta type.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<AppVersion>)

namespace {

// Returns the optional rather than a plain AppVersion because a value streamed into a row must
// have exactly the type of its column.
std::optional<AppVersion> version(qint64 major, qint64 minor, qint64 patch) {
    return AppVersion{major, minor, patch};
}

} // namespace

class TestVersionRule : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void compatibility_data();
    void compatibility();
    void constants();
};

// Three numbers joined by dots must stand at the start of the trimmed name; what follows them is
// ignored. Anything else gives an empty optional, never a partly filled version.
void TestVersionRule::parse_data() {
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<std::optional<AppVersion>>("parsed");

    const auto text = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    QTest::newRow("none") << std::optional<QString>() << std::optional<AppVersion>();
    QTest::newRow("4.5.1") << text("4.5.1") << version(4, 5, 1);
    QTest::newRow("surrounding space") << text("  4.5.1\t") << version(4, 5, 1);
    // The last number is read to its end: 12, not 1 with a "2" left over as a suffix.
    QTest::newRow("4.5.12") << text("4.5.12") << version(4, 5, 12);
    QTest::newRow("4.10.0") << text("4.10.0") << version(4, 10, 0);
    QTest::newRow("hyphen and word") << text("4.5.1-beta") << version(4, 5, 1);
    // A fourth part is dropped like any other suffix, so builds that differ only there count as
    // the same version.
    QTest::newRow("build tag") << text("4.5.1.20240501") << version(4, 5, 1);
    QTest::newRow("leading zeros") << text("04.005.01") << version(4, 5, 1);
    QTest::newRow("two parts") << text("4.5") << std::optional<AppVersion>();
    QTest::newRow("letter in front") << text("v4.5.1") << std::optional<AppVersion>();
    QTest::newRow("empty") << text("") << std::optional<AppVersion>();
    QTest::newRow("dot missing digits") << text("4..1") << std::optional<AppVersion>();
    // The patch number has 20 digits and exceeds a qint64. The whole name is rejected instead of
    // the number being cut down to the largest value.
    QTest::newRow("too large") << text("4.5.99999999999999999999") << std::optional<AppVersion>();
    // The largest qint64 itself still has to be accepted, which marks the exact border to the row
    // above.
    QTest::newRow("largest") << text("9223372036854775807.0.0")
                             << version(std::numeric_limits<qint64>::max(), 0, 0);
    // The digits are Arabic-Indic; only 0 to 9 are accepted, although Unicode classes these as
    // digits too.
    QTest::newRow("other scripts' digits") << text("٤.٥.١") << std::optional<AppVersion>();
}

void TestVersionRule::parse() {
    QFETCH(std::optional<QString>, name);
    QTEST(parseAppVersion(name), "parsed");
}

// The rows also fix which reason is given when several apply: an unreadable name first, then a
// name that is too old, then a missing or too low code. Only when all of these pass does the
// reason say whether the minimum is met or exceeded.
void TestVersionRule::compatibility_data() {
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<std::optional<qint64>>("code");
    QTest::addColumn<bool>("compatible");
    QTest::addColumn<QString>("reason");

    const auto text = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    const auto code = [](qint64 c) { return std::optional<qint64>(c); };
    QTest::newRow("minimum") << text("4.5.1") << code(1212) << true
                             << QStringLiteral("版本达到最低要求");
    QTest::newRow("higher") << text("4.6.0") << code(1300) << true
                            << QStringLiteral("版本高于最低要求");
    // The wording depends on the name alone: a far higher code doesn't turn "meets the minimum"
    // into "above the minimum".
    QTest::newRow("minimum name, high code")
        << text("4.5.1") << code(99999) << true << QStringLiteral("版本达到最低要求");
    // Parts are compared as numbers, so 10 is above 5. Compared as text, "4.10.0" would sort
    // before "4.5.1" and be refused.
    QTest::newRow("4.10.0 is higher")
        << text("4.10.0") << code(1212) << true << QStringLiteral("版本高于最低要求");
    QTest::newRow("suffix ignored")
        << text("4.5.1-release") << code(1212) << true << QStringLiteral("版本达到最低要求");
    // A high code can't make up for an old name; both have to reach their minimum.
    QTest::newRow("old name, high code")
        << text("4.5.0") << code(9999) << false << QStringLiteral("版本低于 4.5.1");
    // The code is missing as well, but the old name is the reason given.
    QTest::newRow("old name, no code")
        << text("3.9.9") << std::optional<qint64>() << false << QStringLiteral("版本低于 4.5.1");
    // The border of the code: 1211 fails while 1212 passes in the first row.
    QTest::newRow("code one below")
        << text("4.5.1") << code(1211) << false << QStringLiteral("versionCode 低于 1212");
    QTest::newRow("high name, low code")
        << text("5.0.0") << code(1) << false << QStringLiteral("versionCode 低于 1212");
    QTest::newRow("no code") << text("4.5.1") << std::optional<qint64>() << false
                             << QStringLiteral("versionCode 无法可靠解析");
    QTest::newRow("two-part name")
        << text("4.5") << code(1212) << false << QStringLiteral("versionName 无法可靠解析");
    QTest::newRow("letter in front")
        << text("v4.5.1") << code(1212) << false << QStringLiteral("versionName 无法可靠解析");
    QTest::newRow("no name") << std::optional<QString>() << code(1212) << false
                             << QStringLiteral("versionName 无法可靠解析");
    // With both values missing, the reason names the version name, since it is looked at first.
    QTest::newRow("nothing") << std::optional<QString>() << std::optional<qint64>() << false
                             << QStringLiteral("versionName 无法可靠解析");
}

void TestVersionRule::compatibility() {
    QFETCH(std::optional<QString>, name);
    QFETCH(std::optional<qint64>, code);
    AppStatus status;
    // Set for all rows, so this table says nothing about an app that isn't installed.
    status.installed = true;
    status.versionName = name;
    status.versionCode = code;
    const VersionCheck check = checkCompatibility(status);
    QTEST(check.compatible, "compatible");
    QTEST(check.reason, "reason");
}

void TestVersionRule::constants() {
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    QCOMPARE(minimumVersionName, (AppVersion{4, 5, 1}));
    QCOMPARE(minimumVersionCode, 1212);
    // The text repeats both minimums, so all three constants have to be changed together, along
    // with the border rows above.
    QCOMPARE(minimumVersionText, QStringLiteral("4.5.1-1212"));
}

QTEST_GUILESS_MAIN(TestVersionRule)
#include "tst_version_rule.moc"
