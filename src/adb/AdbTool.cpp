#include "AdbTool.h"

#include "AdbDigestTable.h"
#include "AdbToolError.h"

#include <QCoroTimer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

using namespace std::chrono_literals;

namespace {

// Read per step of the digest; the event loop runs between steps.
constexpr qint64 digestChunkSize = 256 * 1024;

bool isFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Lower-case hexadecimal SHA-256 of the file, read in chunks so that neither memory nor the
// window suffers for a large file.
QCoro::Task<QString> sha256Hex(QString path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AdbToolError::fileFailure(file.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(digestChunkSize, Qt::Uninitialized);
    while (true) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            throw AdbToolError::fileFailure(file.errorString());
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), n));
        co_await QCoro::sleepFor(0ms);
    }
    co_return QString::fromLatin1(hash.result().toHex());
}

} // namespace

AdbTool::AdbTool() : AdbTool(AdbLocator(), builtInAdbDigests()) {}

AdbTool::AdbTool(AdbLocator locator, QHash<QString, QString> digests)
    : m_locator(std::move(locator)), m_digests(std::move(digests)) {}

QStringList AdbTool::filesToCheck() {
#ifdef Q_OS_WIN
    return {QStringLiteral("adb.exe"), QStringLiteral("AdbWinApi.dll"),
            QStringLiteral("AdbWinUsbApi.dll"), QStringLiteral("adb")};
#else
    return {QStringLiteral("adb")};
#endif
}

QString AdbTool::executable() {
    if (!m_executable)
        m_executable = m_locator.locate();
    return *m_executable;
}

QCoro::Task<> AdbTool::verifyIntegrity() {
    // Looked up but never honoured, as in AdbLocator::locate.
    [[maybe_unused]] const QString overridePath = qEnvironmentVariable("ZORVAN_ADB_PATH");

    const QString adb = executable();
    if (!adb.startsWith(QLatin1Char('/')))
        co_return;
    // Everything the check needs is copied before the first suspension.
    const QString directory = QFileInfo(adb).absolutePath();
    const QHash<QString, QString> digests = m_digests;
    const QStringList names = filesToCheck();

    for (const QString& name : names) {
        const QString path = directory + QLatin1Char('/') + name;
        if (!isFile(path))
            throw AdbToolError::badState(QStringLiteral("手机连接组件缺少文件：") + name);
        const QString digest = co_await sha256Hex(path);
        const auto expected = digests.constFind(name);
        // Exact text comparison: an upper-case entry in the table never matches.
        if (expected == digests.cend() || *expected != digest)
            throw AdbToolError::badState(QStringLiteral("手机连接组件文件损坏：") + name);
    }
}

QCoro::Task<AdbCommandResult> AdbTool::run(QStringList arguments,
                                           std::chrono::milliseconds timeout) {
    const QString adb = executable();
    std::optional<QString> workingDirectory;
    if (adb.startsWith(QLatin1Char('/')))
        workingDirectory = QFileInfo(adb).absolutePath();
    co_return co_await m_runner.run(adb, std::move(arguments), timeout,
                                    std::move(workingDirectory));
}
