/*
 * Checks how the permission status of one user is worked out, from single parsers up to the whole
 * check. Tables feed raw text to the parser of a query's answer, to the one that cuts a user's
 * block out of dumpsys output and to the one that reads a status from that output. Two saved dumps
 * and a randomized comparison back up the tables. The last table runs checkPermission against a
 * scripted adb and compares the outcome and the exact order of commands. In it a query without a
 * usable answer leads to the next source, while a lost connection ends the check.
 */
#include "AdbTestSupport.h"
#include "PermissionCheck.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

// addColumn and QFETCH handle table values by their meta type, so the optionals used as columns
// are declared to Qt here.
Q_DECLARE_METATYPE(std::optional<PermissionStatus>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The command strings below spell out the same "-s S1", so this value and those strings must
// change together.
const QString serial = QStringLiteral("S1");

// Serves both as the key under which a reply is scripted and as the expected entry in the list of
// calls, so it has to match the command letter for letter. cmdQuery(10) ends in
// "com.orbelwick.zorvan 10".
QString cmdQuery(qint64 user) {
    return QStringLiteral("-s S1 shell cmd package check-permission "
                          "android.permission.WRITE_SECURE_SETTINGS com.orbelwick.zorvan %1")
        .arg(user);
}
QString pmQuery(qint64 user) {
    return QStringLiteral("-s S1 shell pm check-permission "
                          "android.permission.WRITE_SECURE_SETTINGS com.orbelwick.zorvan %1")
        .arg(user);
}
// Takes no user number: one output covers all users, which is why the parsers have to pick the
// right user's lines out of the text.
const QString dumpsysCommand = QStringLiteral("-s S1 shell dumpsys package com.orbelwick.zorvan");

// A file that can't be opened gives an empty string. Callers must check for that first, since an
// empty text also reads as the status unknown and would hide a missing fixture.
QString fixture(const QString& name) {
    QFile file(QStringLiteral(ZORVAN_TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "P" in the tables stands for the permission's name.
QString withPermission(const char* text) {
    // Every capital P is replaced, not just whole words, so table texts must not contain another
    // one. "P_EXTRA" turns into the full name followed by "_EXTRA", which the row for a longer
    // name relies on.
    return QString::fromUtf8(text).replace(
        QLatin1Char('P'), QStringLiteral("android.permission.WRITE_SECURE_SETTINGS"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot once for each row
// of the slot with the same name plus "_data".
class TestPermissionCheck : public QObject {
    Q_OBJECT

private slots:
    void queryAnswer_data();
    void queryAnswer();
    void userSection_data();
    void userSection();
    void fromDumpsys_data();
    void fromDumpsys();
    void fixtureWithTwoUsers();
    void fixtureWithGrantForUser10Only();
    void userSectionAgreesWithThePlainPatterns();
    void checkSequence_data();
    void checkSequence();
};

// An answer counts only if a whole line, trimmed and in any letter case, is the word itself. An
// empty optional means "no answer", which is different from the status unknown.
void TestPermissionCheck::queryAnswer_data() {
    QTest::addColumn<QString>("standardOutput");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardError");
    QTest::addColumn<std::optional<PermissionStatus>>("answer");

    using P = PermissionStatus;
    const std::optional<P> none;
    QTest::newRow("granted") << QStringLiteral("granted\n") << 0 << QString()
                             << std::optional<P>(P::granted);
    QTest::newRow("capitals and crlf")
        << QStringLiteral("GRANTED\r\n") << 0 << QString() << std::optional<P>(P::granted);
    QTest::newRow("denied with spaces")
        << QStringLiteral("  Denied \n") << 0 << QString() << std::optional<P>(P::denied);
    // The order of the lines doesn't matter: "granted" wins even when "denied" is printed above
    // it.
    QTest::newRow("granted looked for first")
        << QStringLiteral("denied\ngranted\n") << 0 << QString() << std::optional<P>(P::granted);
    QTest::newRow("word in a sentence")
        << QStringLiteral("Permission granted for user 0\n") << 0 << QString() << none;
    // A nonzero exit code voids the output, however clear the word in it is.
    QTest::newRow("granted but exit 1") << QStringLiteral("granted\n") << 1 << QString() << none;
    // Standard error is searched too, as long as the exit code is 0.
    QTest::newRow("answer on stderr")
        << QString() << 0 << QStringLiteral("denied\n") << std::optional<P>(P::denied);
    QTest::newRow("other lines around") << QStringLiteral("\nwarning: x\n\ngranted\n\n") << 0
                                        << QString() << std::optional<P>(P::granted);
    QTest::newRow("nothing") << QString() << 0 << QString() << none;
}

void TestPermissionCheck::queryAnswer() {
    QFETCH(QString, standardOutput);
    QFETCH(int, exitCode);
    QFETCH(QString, standardError);
    QTEST(permissionFromQuery(AdbCommandResult{exitCode, standardOutput, standardError, false}),
          "answer");
}

// A section runs from the start of the user's header, with the white space before it, up to the
// next header. The expected texts are compared exactly, so each blank and line break in them
// matters.
void TestPermissionCheck::userSection_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("user");
    QTest::addColumn<std::optional<QString>>("section");

    // Three blocks with users 0, 10 and 11, so that one text covers the first, a middle and the
    // last block, as well as user 12, who has none.
    const QString blocks = QStringLiteral("  User 0: a\n  x\n  User 10: b\n  y\n  User 11: c\n");
    const auto text = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    QTest::newRow("block up to the next") << blocks << qint64(10) << text("  User 10: b\n  y\n");
    QTest::newRow("first block") << blocks << qint64(0) << text("  User 0: a\n  x\n");
    QTest::newRow("last block to the end") << blocks << qint64(11) << text("  User 11: c\n");
    QTest::newRow("no such user") << blocks << qint64(12) << std::optional<QString>();
    // The colon must follow the number directly; matching only the beginning of "10" would hand
    // user 1 another user's block.
    QTest::newRow("1 is not 10") << QStringLiteral("User 10: a\n") << qint64(1)
                                 << std::optional<QString>();
    QTest::newRow("at the very start")
        << QStringLiteral("User 10: a\nUser 11: b\n") << qint64(10) << text("User 10: a\n");
    QTest::newRow("tabs and spaces")
        << QStringLiteral("x\n\t User \t10: a\n") << qint64(10) << text("\t User \t10: a\n");
    // White space before a header may span lines, so the two empty lines after "x" belong to the
    // section of user 10.
    QTest::newRow("blank lines before the header")
        << QStringLiteral("x\n\n\n  User 10: a\n") << qint64(10) << text("\n\n  User 10: a\n");
    // The same rule seen from the other side: blank lines in front of "User 11:" belong to that
    // header, so the section of user 10 stops after its own line.
    QTest::newRow("blank lines before the next header")
        << QStringLiteral("User 10: a\n\n\nUser 11:\n") << qint64(10) << text("User 10: a\n");
    QTest::newRow("header must start its line") << QStringLiteral("note User 10: a\nxUser 10: b\n")
                                                << qint64(10) << std::optional<QString>();
    QTest::newRow("later header that starts a line")
        << QStringLiteral("note User 10: a\n  User 10: b\n") << qint64(10)
        << text("  User 10: b\n");
    // "User 11:" in the middle of a line ends nothing, so the section runs to the end of the text.
    QTest::newRow("next header must start its line")
        << QStringLiteral("User 10: see User 11: too\nmore\n") << qint64(10)
        << text("User 10: see User 11: too\nmore\n");
    QTest::newRow("no colon") << QStringLiteral("User 10 a\n") << qint64(10)
                              << std::optional<QString>();
    // Android 14+: "Queries:" lists who may see the package, with bare "User N:" lines.
    const QString queries = QStringLiteral("Queries:\n"
                                           "  queryable via interaction:\n"
                                           "    User 0:\n"
                                           "      [com.android.settings]:\n"
                                           "        com.orbelwick.zorvan\n"
                                           "\n"
                                           "Dexopt state:\n");
    // Here the blank line stays in the section, unlike one before a user header: the cut is made
    // exactly where the "Queries:" line starts.
    QTest::newRow("Queries ends the last block")
        << QStringLiteral("    User 10: b\n      y\n\n") + queries << qint64(10)
        << text("    User 10: b\n      y\n\n");
    // The search for a header must stop at "Queries:" too, not just the section; otherwise the
    // list's "User 0:" would pass for a block of the package.
    QTest::newRow("a user of Queries is no block of the package")
        << QStringLiteral("    User 10: b\n") + queries << qint64(0) << std::optional<QString>();
    QTest::newRow("the package's own block before Queries")
        << QStringLiteral("    User 0: a\n      x\n") + queries << qint64(0)
        << text("    User 0: a\n      x\n");
    QTest::newRow("Queries with crlf")
        << QStringLiteral("    User 10: b\r\nQueries:\r\n    User 0:\r\n") << qint64(0)
        << std::optional<QString>();
    // Only a "Queries:" at the very start of a line closes the blocks. With blanks in front it is
    // ordinary text, and the header after it still counts.
    QTest::newRow("an indented Queries: is no section")
        << QStringLiteral("  Queries:\n    User 0: a\n") << qint64(0) << text("    User 0: a\n");
}

void TestPermissionCheck::userSection() {
    QFETCH(QString, text);
    QFETCH(qint64, user);
    // The slot has the same name as the function under test and hides it inside the class, so the
    // leading :: is needed to reach the free function.
    QTEST(::userSection(text, user), "section");
}

// The rows fix an order of trust. A line that names the user with userId decides first, then the
// user's own block. A line that names no user and stands outside the blocks counts for user 0
// only. If none of these applies, the status is unknown, not denied.
void TestPermissionCheck::fromDumpsys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("user");
    QTest::addColumn<PermissionStatus>("status");

    using P = PermissionStatus;
    QTest::newRow("line for user 10, user 10")
        << withPermission("P: granted=true, userId=10\n") << qint64(10) << P::granted;
    QTest::newRow("line for user 10, user 0")
        << withPermission("P: granted=true, userId=10\n") << qint64(0) << P::unknown;
    QTest::newRow("line for user 10 denied")
        << withPermission("P: granted=false, userId=10\n") << qint64(10) << P::denied;
    // The block says false and the line with userId=10 says true; the answer is granted although
    // the block comes first in the text.
    QTest::newRow("user line wins over the block")
        << withPermission("User 10:\n  P: granted=false\nP: granted=true, userId=10\n")
        << qint64(10) << P::granted;
    QTest::newRow("the line for this user among others")
        << withPermission("P: granted=false, userId=0\nP: granted=true, userId=10\n") << qint64(0)
        << P::denied;
    QTest::newRow("block wins over a line without user")
        << withPermission("P: granted=true\n  User 10: x\n    P: granted=false\n") << qint64(10)
        << P::denied;
    // When a block holds the permission twice, the first line decides.
    QTest::newRow("first line in the block")
        << withPermission("User 10:\n P: granted=true\n P: granted=false\n") << qint64(10)
        << P::granted;
    // User 10 has a block without the permission. The search must not run on into the block of
    // user 11, where it is granted.
    QTest::newRow("line after the block")
        << withPermission("User 10: x\n  other\nUser 11:\n  P: granted=true\n") << qint64(10)
        << P::unknown;
    QTest::newRow("line without user, user 0")
        << withPermission("    P: granted=true\n") << qint64(0) << P::granted;
    // The same text that grants user 0 leaves user 10 unknown.
    QTest::newRow("line without user, user 10")
        << withPermission("    P: granted=true\n") << qint64(10) << P::unknown;
    // For user 0 the first line is passed over because it names user 10, and the second, which
    // names nobody, gives denied.
    QTest::newRow("user 0 skips lines naming others")
        << withPermission("P: granted=true, userId=10\nP: granted=false\n") << qint64(0)
        << P::denied;
    QTest::newRow("never named") << QStringLiteral("install permissions:\n  x: granted=true\n")
                                 << qint64(0) << P::unknown;
    // Guards against using the name as an unescaped pattern, in which each dot would also match
    // the underscores here.
    QTest::newRow("dots are only dots")
        << QStringLiteral("android_permission_WRITE_SECURE_SETTINGS: granted=true\n") << qint64(0)
        << P::unknown;
    QTest::newRow("longer permission name")
        << withPermission("P_EXTRA: granted=true\n") << qint64(0) << P::unknown;
    // Stricter than the query's answer, where "GRANTED" is accepted: in dumpsys text only
    // lower-case values are read.
    QTest::newRow("letter case matters")
        << withPermission("P: granted=TRUE\n") << qint64(0) << P::unknown;
    // The number has 20 digits and doesn't fit into a qint64. Such a line must count neither as
    // user 0 nor as a line without a user, since both would give granted.
    QTest::newRow("user id too large")
        << withPermission("P: granted=true, userId=99999999999999999999\n") << qint64(0)
        << P::unknown;
    QTest::newRow("crlf") << withPermission("User 10: x\r\n  P: granted=true\r\n") << qint64(10)
                          << P::granted;

    // Real layouts: "install permissions:" at the package's level (Android 8-13), then one
    // block per user whose "runtime permissions:" lines name no user.
    const char* const installLevel = "    install permissions:\n"
                                     "      P: granted=true\n"
                                     "    User 0: ceDataInode=1 installed=true\n"
                                     "      runtime permissions:\n"
                                     "    User 10: ceDataInode=2 installed=true\n"
                                     "      runtime permissions:\n"
                                     "        P: granted=false, flags=[ USER_SET ]\n";
    // The block of user 0 has no line for the permission, so the install line above the blocks
    // decides.
    QTest::newRow("install line, user 0")
        << withPermission(installLevel) << qint64(0) << P::granted;
    QTest::newRow("install line, user 10 says no")
        << withPermission(installLevel) << qint64(10) << P::denied;
    const char* const runtimeOfUser10 = "    install permissions:\n"
                                        "      android.permission.INTERNET: granted=true\n"
                                        "    User 0: ceDataInode=1 installed=true\n"
                                        "      runtime permissions:\n"
                                        "    User 10: ceDataInode=2 installed=true\n"
                                        "      runtime permissions:\n"
                                        "        P: granted=true, flags=[ USER_SET ]\n";
    // The only grant lies inside the block of user 10. It names no user, yet must not be taken for
    // a line that holds for user 0.
    QTest::newRow("user 10's runtime line is not user 0's")
        << withPermission(runtimeOfUser10) << qint64(0) << P::unknown;
    QTest::newRow("user 10's runtime line, user 10")
        << withPermission(runtimeOfUser10) << qint64(10) << P::granted;
    // Even without a block of their own, user 0 must not borrow a line from somebody else's block.
    QTest::newRow("line in user 10's block, no block for user 0")
        << withPermission("    User 10: installed=true\n      P: granted=true\n") << qint64(0)
        << P::unknown;
    QTest::newRow("Queries' user 0 is not the package's")
        << withPermission("    User 10: installed=true\n"
                          "        P: granted=true\n"
                          "\n"
                          "Queries:\n"
                          "  queryable via interaction:\n"
                          "    User 0:\n"
                          "      [com.android.settings]:\n"
                          "        com.orbelwick.zorvan\n")
        << qint64(0) << P::unknown;
    QTest::newRow("empty") << QString() << qint64(0) << P::unknown;
}

void TestPermissionCheck::fromDumpsys() {
    QFETCH(QString, text);
    QFETCH(qint64, user);
    QTEST(permissionFromDumpsys(text, user), "status");
}

void TestPermissionCheck::fixtureWithTwoUsers() {
    const QString text = fixture(QStringLiteral("dumpsys_package_two_users.txt"));
    // Stops here if the file couldn't be read; the comparisons below would then report a wrong
    // status instead of the real cause.
    QVERIFY(!text.isEmpty());
    // User 0 has no line in its block: the install line (no user) decides.
    QCOMPARE(permissionFromDumpsys(text, 0), PermissionStatus::granted);
    // User 10's own block says no, whatever the install line says.
    QCOMPARE(permissionFromDumpsys(text, 10), PermissionStatus::denied);
    // The install line that grants user 0 is not lent to user 11.
    QCOMPARE(permissionFromDumpsys(text, 11), PermissionStatus::unknown);
    const std::optional<QString> section = ::userSection(text, 10);
    // QVERIFY leaves the function on failure, so the optional is never dereferenced while empty.
    QVERIFY(section);
    QVERIFY(section->startsWith(QLatin1String("    User 10: ceDataInode=27301")));
}

// Android 14, Zorvan in users 0 and 10, only user 10 holds the permission; "Queries:" has its
// own "User 0:" lines.
void TestPermissionCheck::fixtureWithGrantForUser10Only() {
    const QString text = fixture(QStringLiteral("dumpsys_package_android14_user10_granted.txt"));
    QVERIFY(!text.isEmpty());
    QCOMPARE(permissionFromDumpsys(text, 0), PermissionStatus::unknown);
    QCOMPARE(permissionFromDumpsys(text, 10), PermissionStatus::granted);
    const std::optional<QString> section = ::userSection(text, 10);
    QVERIFY(section);
    QVERIFY(section->startsWith(QLatin1String("    User 10: ceDataInode=98412")));
    // User 10 must get a section that ends before the list, even though the list has user headers
    // of its own.
    QVERIFY(!section->contains(QLatin1String("Queries:")));
}

// A short reference version built on regular expressions is compared with userSection on 20000
// random texts for three users each. The reference knows nothing of "Queries:", so that word has
// to stay out of the tokens or the two would differ.
void TestPermissionCheck::userSectionAgreesWithThePlainPatterns() {
    // userSection avoids the backtracking of "^\\s*User\\s+N:" on long blank runs; on small
    // texts it must give exactly what the plain patterns give.
    const auto plain = [](const QString& text, qint64 user) -> std::optional<QString> {
        // \s also matches line breaks, so a match can begin on blank lines above the header. The
        // tables expect the same of userSection.
        const QRegularExpression own(QStringLiteral("^\\s*User\\s+%1:").arg(user),
                                     QRegularExpression::MultilineOption);
        // Doesn't depend on the user, so it is static and built once, unlike the pattern above.
        static const QRegularExpression next(QStringLiteral("^\\s*User\\s+\\d+:"),
                                             QRegularExpression::MultilineOption);
        const QRegularExpressionMatch first = own.match(text);
        if (!first.hasMatch())
            return std::nullopt;
        // The rest begins right after the header's colon and is a string of its own, so ^ matches
        // there as well: "User 10:User 1:" gives just "User 10:" for user 10.
        const QString rest = text.mid(first.capturedEnd());
        const QRegularExpressionMatch second = next.match(rest);
        // The second match counts from the start of the rest, so the first match's end is added.
        // In "User 10: a\nUser 11:" the first ends at 8 and the second starts at 3, so the section
        // is 11 characters long.
        const qsizetype end =
            second.hasMatch() ? first.capturedEnd() + second.capturedStart() : text.size();
        return text.mid(first.capturedStart(), end - first.capturedStart());
    };
    // Pieces of a header rather than random letters, so that real headers and near misses come up
    // often. "1" and "0" can join to "10", and "10" and "1" to "101".
    const QStringList tokens{QStringLiteral("User"), QStringLiteral(" "),  QStringLiteral("\t"),
                             QStringLiteral("\n"),   QStringLiteral("10"), QStringLiteral("1"),
                             QStringLiteral("0"),    QStringLiteral(":"),  QStringLiteral("x")};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(1212);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // The upper bound is exclusive: 0 to 23 tokens, the empty text included.
        const int count = random.bounded(24);
        for (int i = 0; i < count; ++i)
            text += tokens.at(random.bounded(tokens.size()));
        for (const qint64 user : {qint64(0), qint64(1), qint64(10)}) {
            if (::userSection(text, user) != plain(text, user)) {
                // Line breaks are printed as \n so that the failing text stays on one line and can
                // be copied into a new table row.
                QFAIL(qPrintable(
                    QStringLiteral("user %1 in \"%2\"")
                        .arg(user)
                        .arg(QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n")))));
            }
        }
    }
}

// An empty reply list means that no reply is scripted for that command. The check is made for user
// 10 in all rows.
void TestPermissionCheck::checkSequence_data() {
    QTest::addColumn<QList<ScriptedReply>>("cmd");
    QTest::addColumn<QList<ScriptedReply>>("pm");
    QTest::addColumn<QList<ScriptedReply>>("dumpsys");
    QTest::addColumn<std::optional<QString>>("given");
    QTest::addColumn<QString>("expected");  // a status name, or the error message
    QTest::addColumn<QStringList>("calls"); // "cmd", "pm", "dumpsys"

    const auto reply = [](const char* out, int code = 0, const char* err = "") {
        return QList<ScriptedReply>{ScriptedReply{out, code, err}};
    };
    const QList<ScriptedReply> unused;
    // No text handed in, so the check has to run dumpsys itself if both queries fail to answer. An
    // optional that holds an empty string is something else: a text was given.
    const std::optional<QString> noText;
    const QString userLine = withPermission("P: granted=true, userId=10\n");

    QTest::newRow("first query answers") << reply("granted\n") << unused << unused << noText
                                         << QStringLiteral("granted") << QStringList{"cmd"};
    QTest::newRow("capitals and crlf") << reply("GRANTED\r\n") << unused << unused << noText
                                       << QStringLiteral("granted") << QStringList{"cmd"};
    QTest::newRow("sentence, second query answers")
        << reply("Permission granted to someone\n") << reply("denied\n") << unused << noText
        << QStringLiteral("denied") << QStringList{"cmd", "pm"};
    QTest::newRow("granted but exit 1")
        << reply("granted\n", 1) << reply("granted\n") << unused << noText
        << QStringLiteral("granted") << QStringList{"cmd", "pm"};
    // Both queries fail with ordinary errors, which only means "try the next source". Failure
    // alone must not end the check; a lost connection does.
    QTest::newRow("neither answers, dumpsys read")
        << reply("", 255, "Unknown command: check-permission\n") << reply("", 1, "Error\n")
        << reply(userLine.toUtf8().constData()) << noText << QStringLiteral("granted")
        << QStringList{"cmd", "pm", "dumpsys"};
    QTest::newRow("neither answers, text given")
        << reply("?\n") << reply("?\n") << unused << std::optional<QString>(userLine)
        << QStringLiteral("granted") << QStringList{"cmd", "pm"};
    // The given text is empty but present, so dumpsys isn't run and the result is unknown.
    QTest::newRow("given text without a line")
        << reply("?\n") << reply("?\n") << unused << std::optional<QString>(QString())
        << QStringLiteral("unknown") << QStringList{"cmd", "pm"};
    // The second query has a reply ready that would say granted. If the check went on after losing
    // the device, both the result and the list of calls would show it.
    QTest::newRow("lost transport ends the check")
        << reply("", 1, "error: device offline\n") << reply("granted\n") << unused << noText
        << QStringLiteral("error: device offline") << QStringList{"cmd"};
    QTest::newRow("lost transport on the second query")
        << reply("?\n") << reply("", 1, "error: device offline\n") << unused << noText
        << QStringLiteral("error: device offline") << QStringList{"cmd", "pm"};
    // adb's words for a serial that went away end the check like "device not found".
    QTest::newRow("named serial not found")
        << reply("", 1, "error: device 'S1' not found\n") << reply("granted\n") << unused << noText
        << QStringLiteral("error: device 'S1' not found") << QStringList{"cmd"};
    // Exit code 0 with no output at all is an error here, while an empty text passed in by the
    // caller gives unknown.
    QTest::newRow("empty dumpsys is a lost connection")
        << reply("?\n") << reply("?\n") << reply("") << noText
        << QStringLiteral("dumpsys package com.orbelwick.zorvan：手机没有任何回应，连接已断开"
                          "（device connection closed）")
        << QStringList{"cmd", "pm", "dumpsys"};
    // Dumpsys is the last source, so its failure is reported with its own message instead of
    // leading on to another step.
    QTest::newRow("failed dumpsys")
        << reply("?\n") << reply("?\n") << reply("", 1, "Failure calling service\n") << noText
        << QStringLiteral("Failure calling service") << QStringList{"cmd", "pm", "dumpsys"};
}

void TestPermissionCheck::checkSequence() {
    QFETCH(QList<ScriptedReply>, cmd);
    QFETCH(QList<ScriptedReply>, pm);
    QFETCH(QList<ScriptedReply>, dumpsys);
    QFETCH(std::optional<QString>, given);
    QFETCH(QString, expected);
    QFETCH(QStringList, calls);

    ScriptedAdb adb;
    // Replies are scripted before the client starts its check, and only for the commands that the
    // row provides for.
    if (!cmd.isEmpty())
        adb.on(cmdQuery(10), cmd);
    if (!pm.isEmpty())
        adb.on(pmQuery(10), pm);
    if (!dumpsys.isEmpty())
        adb.on(dumpsysCommand, dumpsys);
    AdbClient client(adb.tool());
    const auto outcome = awaitOutcome(checkPermission(client, serial, 10, given));
    QVERIFY(outcome.finished);
    // The column holds either a status name or a message. The else branch dereferences otherError
    // when adbError is empty, so it relies on a finished outcome without a value carrying one of
    // the two.
    if (outcome.value)
        QCOMPARE(permissionStatusName(*outcome.value), expected);
    else
        QCOMPARE(outcome.adbError ? outcome.adbError->message() : *outcome.otherError, expected);

    QStringList expectedCalls;
    for (const QString& call : calls) {
        // A name other than "cmd" and "pm" stands for the dumpsys call.
        expectedCalls << (call == QLatin1String("cmd")  ? cmdQuery(10)
                          : call == QLatin1String("pm") ? pmQuery(10)
                                                        : dumpsysCommand);
    }
    // Compares the full list, so an extra call, a missing one or a changed order fails the row
    // even when the status is right.
    QCOMPARE(adb.calls(), expectedCalls);
}

// Creates a QCoreApplication and no GUI. The moc output is included below because the class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestPermissionCheck)
#include "tst_permission_check.moc"
