// The .deb as a user installs it: what it depends on, where it puts the bundle, and that the
// installed program starts on its own files and goes on to wait for a phone.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString bundleContents =
    QStringLiteral("opt/zorvan-auto-assistant/ZorvanAutoAssistant.app/Contents");
const QString program = bundleContents + QStringLiteral("/MacOS/AssistantShell");
const QString appLibrary = bundleContents + QStringLiteral("/Frameworks/libApp.so");
const QString bundledAdb = bundleContents + QStringLiteral("/Resources/platform-tools/adb");
const QString launcher = QStringLiteral("usr/bin/zorvan-auto-assistant");
const QString desktopEntry = QStringLiteral("usr/share/applications/zorvan-auto-assistant.desktop");

struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString& executable, const QStringList& arguments) {
    QProcess process;
    process.start(executable, arguments);
    Run result;
    result.finished = process.waitForFinished(120000);
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QByteArray sha256Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// Package names in a Depends field, alternatives included, without versions.
QSet<QString> packageNames(const QString& depends) {
    static const QRegularExpression separator(QStringLiteral("[,|]"));
    QSet<QString> names;
    for (const QString& item : depends.split(separator, Qt::SkipEmptyParts)) {
        const QString name = item.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty())
            names.insert(name.section(QLatin1Char(':'), 0, 0));
    }
    return names;
}

// Stands in for the adb server on the port that the installed program's adb uses: passes the
// client's version check, lists no phone, and counts the listings.
class FakeAdbServer : public QObject {
public:
    explicit FakeAdbServer(int serverVersion) : m_serverVersion(serverVersion) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    int deviceListings() const { return m_requests.count(QStringLiteral("host:devices-l")); }
    const QStringList& requests() const { return m_requests; }

private:
    static QByteArray framed(const QByteArray& payload) {
        return QByteArray::number(payload.size(), 16).rightJustified(4, '0') + payload;
    }

    void serve(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // One request per connection: four hex digits of length, then the service.
            const QByteArray pending = socket->peek(socket->bytesAvailable());
            bool ok = false;
            const int length = pending.left(4).toInt(&ok, 16);
            if (pending.size() < 4 || !ok || pending.size() < 4 + length)
                return;
            const QString service = QString::fromLatin1(socket->read(4 + length).mid(4));
            m_requests.append(service);
            if (service == QLatin1String("host:version")) {
                const QByteArray version =
                    QByteArray::number(m_serverVersion, 16).rightJustified(4, '0');
                socket->write("OKAY" + framed(version));
            } else if (service == QLatin1String("host:devices-l") ||
                       service == QLatin1String("host:devices")) {
                socket->write("OKAY" + framed(QByteArray()));
            } else if (service == QLatin1String("host:kill")) {
                socket->write("OKAY");
            } else {
                socket->write("FAIL" + framed("unknown service " + service.toLatin1()));
            }
            // adb reads each answer up to the server's orderly shutdown.
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    int m_serverVersion;
    QStringList m_requests;
};

} // namespace

class TestInstalledPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dependsOnImportedQmlModules_data();
    void dependsOnImportedQmlModules();
    void dependsOnAdbAndChineseFont_data();
    void dependsOnAdbAndChineseFont();
    void installsBundleAndLauncher();
    void installedAdbIsTheDigestedCopy();
    void installedProgramWaitsForAPhone();

private:
    QString installed(const QString& path) const { return m_root.filePath(path); }

    QTemporaryDir m_root;
    QSet<QString> m_depends;
};

void TestInstalledPackage::initTestCase() {
    const QDir debDir(QStringLiteral(ZORVAN_DEB_DIR));
    const QStringList debs = debDir.entryList({QStringLiteral("*.deb")}, QDir::Files);
    QVERIFY2(debs.size() == 1, qPrintable(QStringLiteral("expected one .deb in %1, found %2")
                                              .arg(debDir.path(), debs.join(u' '))));
    const QString deb = debDir.filePath(debs.first());
    QVERIFY(m_root.isValid());

    const Run extract =
        run(QStringLiteral(ZORVAN_DPKG_DEB), {QStringLiteral("-x"), deb, m_root.path()});
    QVERIFY2(extract.finished && extract.exitCode == 0, extract.err.constData());
    const Run depends = run(QStringLiteral(ZORVAN_DPKG_DEB),
                            {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    QVERIFY2(depends.finished && depends.exitCode == 0, depends.err.constData());
    m_depends = packageNames(QString::fromUtf8(depends.out));
}

void TestInstalledPackage::dependsOnImportedQmlModules_data() {
    // Every Qt module that a QML file of the window imports must come with the package: the
    // shared-library scan of the .deb cannot see QML imports.
    QTest::addColumn<QString>("module");
    static const QRegularExpression importLine(QStringLiteral("^\\s*import\\s+(Qt[A-Za-z0-9.]*)"),
                                               QRegularExpression::MultilineOption);
    QSet<QString> modules;
    QDirIterator files(QStringLiteral(ZORVAN_SOURCE_DIR "/src"), {QStringLiteral("*.qml")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QRegularExpressionMatchIterator imports =
            importLine.globalMatch(QString::fromUtf8(file.readAll()));
        while (imports.hasNext())
            modules.insert(imports.next().captured(1));
    }
    QVERIFY(modules.contains(QStringLiteral("QtQuick")));
    for (const QString& module : modules)
        QTest::newRow(qPrintable(module)) << module;
}

void TestInstalledPackage::dependsOnImportedQmlModules() {
    QFETCH(QString, module);
    const QString package =
        QStringLiteral("qml6-module-") + module.toLower().replace(QLatin1Char('.'), u'-');
    QVERIFY2(m_depends.contains(package), qPrintable(package));
}

void TestInstalledPackage::dependsOnAdbAndChineseFont_data() {
    QTest::addColumn<QString>("package");
    // The bundled adb links the android-lib* libraries that Debian's adb package pulls in.
    QTest::newRow("adb") << QStringLiteral("adb");
    // No font for the window's Chinese texts is shipped.
    QTest::newRow("font") << QStringLiteral("fonts-noto-cjk");
}

void TestInstalledPackage::dependsOnAdbAndChineseFont() {
    QFETCH(QString, package);
    QVERIFY2(m_depends.contains(package), qPrintable(package));
}

void TestInstalledPackage::installsBundleAndLauncher() {
    for (const QString& path : {program, appLibrary, bundledAdb})
        QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));
    QVERIFY(QFileInfo(installed(program)).isExecutable());
    QVERIFY(QFileInfo(installed(bundledAdb)).isExecutable());

    const QFileInfo link(installed(launcher));
    QVERIFY(link.isSymLink());
    QCOMPARE(link.symLinkTarget(), QLatin1Char('/') + program);

    QFile desktop(installed(desktopEntry));
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(desktop.readAll())
                .split(QLatin1Char('\n'))
                .contains(QStringLiteral("Exec=/") + program));
}

void TestInstalledPackage::installedAdbIsTheDigestedCopy() {
    // The program refuses an adb whose SHA-256 differs from the table built from this copy.
    const QByteArray expected = sha256Of(QStringLiteral(ZORVAN_BUNDLED_ADB_COPY));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(sha256Of(installed(bundledAdb)), expected);
}

void TestInstalledPackage::installedProgramWaitsForAPhone() {
    // The server version that the installed adb expects, from "Android Debug Bridge version
    // 1.0.41".
    const Run version = run(installed(bundledAdb), {QStringLiteral("version")});
    QVERIFY2(version.finished && version.exitCode == 0, version.err.constData());
    static const QRegularExpression versionLine(QStringLiteral("version 1\\.0\\.(\\d+)"));
    const QRegularExpressionMatch match = versionLine.match(QString::fromUtf8(version.out));
    QVERIFY2(match.hasMatch(), version.out.constData());

    FakeAdbServer server(match.captured(1).toInt());
    QVERIFY(server.listen());
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("ANDROID_ADB_SERVER_PORT"), QString::number(server.port()));
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    QProcess assistant;
    assistant.setProcessEnvironment(environment);
    assistant.setWorkingDirectory(home.path());
    assistant.start(installed(program), {});
    QVERIFY2(assistant.waitForStarted(), qPrintable(assistant.errorString()));
    const auto stop = qScopeGuard([&assistant] {
        assistant.kill();
        assistant.waitForFinished();
    });

    // The first listing ends the start-up; more follow only from the 2-second background
    // detection, which runs in the stages that wait for a phone, and with an empty list that
    // stage is noDevice. Start-up failures (adb refused, QML not loaded) stop before that.
    QTRY_VERIFY2_WITH_TIMEOUT(server.deviceListings() >= 3 ||
                                  assistant.state() == QProcess::NotRunning,
                              qPrintable(server.requests().join(u' ')), 60000);
    QCOMPARE(assistant.state(), QProcess::Running);
    QVERIFY2(server.deviceListings() >= 3, qPrintable(server.requests().join(u' ')));

    // It runs on the installed libApp, not on one of the build tree.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(assistant.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromUtf8(maps.readAll());
    QVERIFY(mapped.contains(QFileInfo(installed(appLibrary)).canonicalFilePath()));
    QVERIFY(!mapped.contains(QStringLiteral(ZORVAN_BUILD_DIR "/")));

    // The window loaded: QML reports every error with the file's qrc: address.
    const QString errors = QString::fromUtf8(assistant.readAllStandardError());
    QVERIFY2(!errors.contains(QStringLiteral("qrc:/")), qPrintable(errors));
    QVERIFY2(!errors.contains(QStringLiteral("is not installed")), qPrintable(errors));
}

QTEST_GUILESS_MAIN(TestInstalledPackage)
#include "tst_installed_package.moc"
