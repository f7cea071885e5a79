/*
 * Follows adb from being located on disk, through the check of its SHA-256 digest, to a client
 * that is ready to run it. AdbLocator looks in the app bundle first and then below the working
 * directory; AdbTool remembers the path it found and compares the file with a digest table;
 * AdbClient::prepare() does both and turns failures into its own error with a readable message.
 * Most cases work on temporary folders or a copied adb, while two use the bundled program itself,
 * one of them with a real server. Checks are asynchronous, so awaitOutcome() or captureOutcome()
 * collects their results.
 */
#include "AdbClient.h"
#include "AdbDigestTable.h"
#include "AdbTestSupport.h"
#include "AdbToolError.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The path is fixed at compile time by a macro that must expand to a string literal.
const QString bundledAdb = QStringLiteral(ZORVAN_BUNDLED_ADB_PATH);

// Gives lower-case hex, the form the digest table needs, or an empty string when the file can't be
// opened.
QString sha256Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

// Creates the parent folders first, because the candidate paths lie several levels below a fresh
// temporary folder.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Places to look for adb below one temporary folder.
struct Layout {
    // The folder and everything in it go when the Layout does. The paths below are only strings;
    // nothing exists until a test creates it.
    QTemporaryDir dir;
    QString program() const { return dir.path() + QStringLiteral("/A.app/Contents/MacOS/Shell"); }
    // Found relative to the program: from Contents/MacOS/Shell up to Contents, then down into
    // Resources/platform-tools.
    QString candidateA() const {
        return dir.path() + QStringLiteral("/A.app/Contents/Resources/platform-tools/adb");
    }
    QString workingDirectory() const { return dir.path() + QStringLiteral("/cwd"); }
    QString candidateB() const {
        return workingDirectory() + QStringLiteral("/tool_resources/platform-tools/") +
               AdbLocator::platformDirectoryName() + QStringLiteral("/adb");
    }
    AdbLocator locator() const { return AdbLocator(program(), workingDirectory()); }
};

// Returns an empty string when adb was found. Only AdbToolError is caught, so another exception
// type would still escape.
QString locateError(const AdbLocator& locator) {
    try {
        locator.locate();
    } catch (const AdbToolError& error) {
        return error.text();
    }
    return {};
}

// A copy of the bundled adb in a bundle of its own, so that it can be changed.
struct BundleCopy {
    ScriptedAdb bundle;
    // QFile::copy() doesn't overwrite, so this relies on a new ScriptedAdb having no file at
    // adbPath() yet.
    BundleCopy() { QVERIFY(QFile::copy(bundledAdb, bundle.adbPath())); }
};

} // namespace

class TestAdbTool : public QObject {
    Q_OBJECT

private slots:
    void locate_data();
    void locate();
    void locateWithProgramDefaults();
    void executableIsResolvedOnceAndNotCachedOnFailure();
    void bundledAdbPassesTheBuiltInTable();
    void verifyFailure_data();
    void verifyFailure();
    void unreadableFile();
    void digestIsComputedWithoutBlockingTheLoop();
    void pendingCheckOutlivesTheTool();
    void prepareAgainstTheBundledAdb();
};

void TestAdbTool::locate_data() {
    QTest::addColumn<QString>("atA"); // "", "file" or "dir"
    QTest::addColumn<bool>("fileAtB");
    QTest::addColumn<QString>("expected"); // "A", "B" or "none"

    QTest::newRow("bundle") << QStringLiteral("file") << false << QStringLiteral("A");
    QTest::newRow("bundle wins over working directory")
        << QStringLiteral("file") << true << QStringLiteral("A");
    QTest::newRow("working directory") << QString() << true << QStringLiteral("B");
    // A directory at the better place must be skipped and the search must go on, so checking that
    // the path exists is not enough.
    QTest::newRow("directory named adb in the bundle")
        << QStringLiteral("dir") << true << QStringLiteral("B");
    QTest::newRow("directory named adb, nothing else")
        << QStringLiteral("dir") << false << QStringLiteral("none");
    QTest::newRow("neither") << QString() << false << QStringLiteral("none");
}

void TestAdbTool::locate() {
    QFETCH(QString, atA);
    QFETCH(bool, fileAtB);
    QFETCH(QString, expected);
    Layout layout;
    QDir().mkpath(layout.workingDirectory());
    if (atA == QLatin1String("file"))
        writeFile(layout.candidateA(), "a");
    if (atA == QLatin1String("dir"))
        QVERIFY(QDir().mkpath(layout.candidateA()));
    if (fileAtB)
        writeFile(layout.candidateB(), "b");
    // The variable is read but never changes the outcome.
    qputenv("ZORVAN_ADB_PATH", bundledAdb.toUtf8());
    // A guard, because a failing QCOMPARE returns early and the variable would otherwise leak into
    // the tests that follow.
    const auto restore = qScopeGuard([] { qunsetenv("ZORVAN_ADB_PATH"); });

    if (expected == QLatin1String("none")) {
        QCOMPARE(locateError(layout.locator()),
                 QStringLiteral("Bad state: 安装包中缺少手机连接组件"));
        return;
    }
    const QString path = layout.locator().locate();
    QCOMPARE(path, expected == QLatin1String("A") ? layout.candidateA() : layout.candidateB());
    QVERIFY(QFileInfo(path).isAbsolute());
}

void TestAdbTool::locateWithProgramDefaults() {
    // The running test program has no bundle around it; the working directory decides.
    Layout layout;
    writeFile(layout.candidateB(), "b");
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(layout.workingDirectory()));
    // Declared after layout and so run before its folder is removed: the process has left the
    // folder by then.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    // Compares canonical paths, since the temporary folder may be reached through a symbolic link
    // that the current directory has already resolved.
    QCOMPARE(QFileInfo(AdbLocator().locate()).canonicalFilePath(),
             QFileInfo(layout.candidateB()).canonicalFilePath());
}

// Two failed attempts in a row show that a failure is reported again each time. The file created
// afterwards must then be found by the same tool, and from there on the path stays put.
void TestAdbTool::executableIsResolvedOnceAndNotCachedOnFailure() {
    Layout layout;
    // The digest table is empty, which doesn't matter here: executable() locates the file without
    // checking its contents.
    AdbTool tool(layout.locator(), {});
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            tool.executable();
            QFAIL("located adb where there is none");
        } catch (const AdbToolError& error) {
            QCOMPARE(error.text(), QStringLiteral("Bad state: 安装包中缺少手机连接组件"));
        }
    }
    writeFile(layout.candidateB(), "b");
    QCOMPARE(tool.executable(), layout.candidateB());
    // Fixed from now on, even when a better place appears or the file goes.
    writeFile(layout.candidateA(), "a");
    QVERIFY(QFile::remove(layout.candidateB()));
    QCOMPARE(tool.executable(), layout.candidateB());
}

void TestAdbTool::bundledAdbPassesTheBuiltInTable() {
    QVERIFY2(QFileInfo::exists(bundledAdb), qPrintable(bundledAdb));
    // Undoes the bundle layout to get a program path: from Contents/Resources/platform-tools two
    // levels up is Contents, and the program is then placed in Contents/MacOS.
    const QString contents = QFileInfo(bundledAdb).absolutePath() + QStringLiteral("/../..");
    const QString program = QDir::cleanPath(contents + QStringLiteral("/MacOS/AssistantShell"));
    auto tool =
        std::make_shared<AdbTool>(AdbLocator(program, QDir::tempPath()), builtInAdbDigests());
    QCOMPARE(tool->executable(), QDir::cleanPath(bundledAdb));
    const auto outcome = awaitOutcome(tool->verifyIntegrity());
    QVERIFY(outcome.finished);
    QVERIFY2(outcome.value, qPrintable(outcome.otherError.value_or(QString())));
    // Compares the table with a digest computed here, independently of the tool's own check.
    QCOMPARE(builtInAdbDigests().value(QStringLiteral("adb")), sha256Of(bundledAdb));
}

// A wrong digest and a missing table entry share one message. A file that disappeared after it was
// located has another, and so does one that was never found.
void TestAdbTool::verifyFailure_data() {
    QTest::addColumn<QString>("change"); // what happens to the copy and its table
    QTest::addColumn<QString>("message");

    const QString changed =
        QStringLiteral("手机连接组件校验失败：Bad state: 手机连接组件文件损坏：adb");
    QTest::newRow("one byte changed") << QStringLiteral("flip") << changed;
    // The comparison is case-sensitive, so table entries have to be lower-case hex.
    QTest::newRow("upper-case digest in the table") << QStringLiteral("upper") << changed;
    QTest::newRow("no entry for adb") << QStringLiteral("absent") << changed;
    QTest::newRow("removed after it was located")
        << QStringLiteral("remove")
        << QStringLiteral("手机连接组件校验失败：Bad state: 手机连接组件缺少文件：adb");
    QTest::newRow("replaced by a directory")
        << QStringLiteral("directory")
        << QStringLiteral("手机连接组件校验失败：Bad state: 手机连接组件缺少文件：adb");
    QTest::newRow("not in the bundle")
        << QStringLiteral("missing")
        << QStringLiteral("手机连接组件校验失败：Bad state: 安装包中缺少手机连接组件");
}

void TestAdbTool::verifyFailure() {
    QFETCH(QString, change);
    BundleCopy copy;
    const QString path = copy.bundle.adbPath();
    QHash<QString, QString> digests{{QStringLiteral("adb"), sha256Of(path)}};
    auto tool = copy.bundle.tool(digests);
    if (change == QLatin1String("missing")) {
        QVERIFY(QFile::remove(path));
    } else {
        // Makes the tool remember the path before the file is touched. Without this, the "remove"
        // and "directory" cases would fail while locating adb and give the message of the
        // "missing" case.
        QCOMPARE(tool->executable(), path);
    }
    if (change == QLatin1String("flip")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Changes the lowest bit of the middle byte, so the size stays the same and only the
        // digest can tell.
        QVERIFY(file.seek(file.size() / 2));
        char byte = 0;
        QVERIFY(file.getChar(&byte));
        // getChar() moved the position one byte on; without seeking back, the next byte would be
        // overwritten instead.
        QVERIFY(file.seek(file.size() / 2));
        QVERIFY(file.putChar(char(byte ^ 0x01)));
    } else if (change == QLatin1String("upper")) {
        // A new tool is needed because the table is given at creation. The file itself stays
        // intact in this case and the next.
        tool = copy.bundle.tool({{QStringLiteral("adb"), digests.value("adb").toUpper()}});
    } else if (change == QLatin1String("absent")) {
        tool = copy.bundle.tool({{QStringLiteral("adb.exe"), digests.value("adb")}});
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(path));
    } else if (change == QLatin1String("directory")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
    }

    AdbClient client(tool);
    const auto outcome = awaitOutcome(client.prepare());
    QVERIFY(outcome.finished);
    QVERIFY(outcome.adbError);
    QTEST(outcome.adbError->message(), "message");
    // The failure comes before adb has been run, so the error carries no command result and is no
    // timeout.
    QVERIFY(!outcome.adbError->result());
    QVERIFY(!outcome.adbError->timedOut());
}

void TestAdbTool::unreadableFile() {
#ifdef Q_OS_LINUX
    // A file that exists but fails to read even for root: the reading process's own memory.
    ScriptedAdb bundle;
    // The link can be opened, but reading from offset 0 fails because nothing is mapped at that
    // address. The error therefore arises while reading, not while opening or comparing.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), bundle.adbPath()));
    AdbClient client(bundle.tool({{QStringLiteral("adb"), QString(64, QLatin1Char('0'))}}));
    const auto outcome = awaitOutcome(client.prepare());
    QVERIFY(outcome.adbError);
    const QString prefix = QStringLiteral("手机连接组件校验失败：");
    QVERIFY2(outcome.adbError->message().startsWith(prefix),
             qPrintable(outcome.adbError->message()));
    const QString description = outcome.adbError->message().mid(prefix.size());
    QVERIFY(!description.isEmpty());
    // The platform's own words, not one of the tool's texts.
    QVERIFY2(!description.startsWith(QLatin1String("Bad state: ")), qPrintable(description));
#else
    QSKIP("needs /proc");
#endif
}

// Hashes a file large enough that the work can't pass unnoticed, while a timer counts how often
// the event loop gets its turn.
void TestAdbTool::digestIsComputedWithoutBlockingTheLoop() {
    ScriptedAdb bundle;
    QByteArray large(10 * 1024 * 1024, '\0');
    // Writes the page number, modulo 256, into the first byte of each 4096-byte page, so that
    // neighbouring pages differ.
    for (qsizetype i = 0; i < large.size(); i += 4096)
        large[i] = char(i / 4096);
    writeFile(bundle.adbPath(), large);
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex());
    auto tool = bundle.tool({{QStringLiteral("adb"), digest}});

    int ticks = 0;
    QTimer ticker;
    // An interval of 0 fires on each pass of the event loop, so ticks counts the passes made
    // during the check.
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start();

    // Shared between the pending task, which fills it in, and this function, which watches it.
    auto outcome = std::make_shared<TaskOutcome<void>>();
    auto task = captureOutcome(tool->verifyIntegrity(), outcome);
    QVERIFY(!outcome->finished); // not done in one go
    // Runs the event loop until the check is done; the 60 seconds are only an upper bound for slow
    // machines.
    QTRY_VERIFY_WITH_TIMEOUT(outcome->finished, 60000);
    QVERIFY2(outcome->value, qPrintable(outcome->otherError.value_or(QString())));
    QVERIFY(ticks > 1);
}

void TestAdbTool::pendingCheckOutlivesTheTool() {
    ScriptedAdb bundle;
    const QByteArray large(4 * 1024 * 1024, 'z');
    writeFile(bundle.adbPath(), large);
    auto tool =
        bundle.tool({{QStringLiteral("adb"),
                      QString::fromLatin1(
                          QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex())}});
    // The order matters: the check is created first, then the test gives up its reference to the
    // tool. The task must keep what it still needs alive by itself.
    auto task = tool->verifyIntegrity();
    tool.reset();
    const auto outcome = awaitOutcome(std::move(task));
    QVERIFY(outcome.finished);
    QVERIFY(outcome.value);
}

// Runs the real adb with a server port and home folder of its own, so a server the user already
// has on the default port, and the keys in their home, stay untouched.
void TestAdbTool::prepareAgainstTheBundledAdb() {
    QTcpServer probe;
    // Port 0 lets the system pick a free one. The probe has to be closed again before adb can
    // listen there.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QByteArray port = QByteArray::number(probe.serverPort());
    probe.close();
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("ANDROID_ADB_SERVER_PORT", port);
    // Set up before adb is first run, so a failed check can't leave a server behind. The server is
    // stopped while HOME still points to the temporary folder, which is declared earlier and
    // therefore removed later.
    const auto restore = qScopeGuard([&] {
        QProcess::execute(bundledAdb, {QStringLiteral("-P"), QString::fromLatin1(port),
                                       QStringLiteral("kill-server")});
        qunsetenv("ANDROID_ADB_SERVER_PORT");
        qputenv("HOME", previousHome);
    });

    const QString contents = QFileInfo(bundledAdb).absolutePath() + QStringLiteral("/../..");
    const QString program = QDir::cleanPath(contents + QStringLiteral("/MacOS/AssistantShell"));
    AdbClient client(
        std::make_shared<AdbTool>(AdbLocator(program, QDir::tempPath()), builtInAdbDigests()));
    const auto outcome = awaitOutcome(client.prepare());
    QVERIFY(outcome.finished);
    QVERIFY2(outcome.value, qPrintable(outcome.adbError ? outcome.adbError->message()
                                                        : outcome.otherError.value_or("")));
    // On success prepare() yields adb's version text, already trimmed.
    QVERIFY2(outcome.value->startsWith(QLatin1String("Android Debug Bridge version")),
             qPrintable(*outcome.value));
    QCOMPARE(*outcome.value, outcome.value->trimmed());

    const auto devices = awaitOutcome(client.listDevices());
    // An empty list passes too; what counts is that the command succeeded, whether or not a phone
    // is connected.
    QVERIFY(devices.value);
}

// The checks need an event loop but no windows, so a core application is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestAdbTool)
#include "tst_adb_tool.moc"
