#include "AdbLocator.h"

#include "AdbToolError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A path counts as present when something other than a directory is there; whether it can
// be started is found out only when it is run.
bool isPresent(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QString parentOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

} // namespace

AdbLocator::AdbLocator(QString executableFilePath, QString workingDirectory)
    : m_executableFilePath(std::move(executableFilePath)),
      m_workingDirectory(std::move(workingDirectory)) {}

QString AdbLocator::platformDirectoryName() {
#if defined(Q_OS_MACOS)
    return QStringLiteral("macos-arm64");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows-x86_64");
#else
    return QStringLiteral("linux-x86_64");
#endif
}

QString AdbLocator::locate() const {
    // Looked up but never honoured: only the bundled, digest-checked adb is ever run.
    [[maybe_unused]] const QString overridePath = qEnvironmentVariable("ZORVAN_ADB_PATH");

    const QString program = m_executableFilePath.value_or(QCoreApplication::applicationFilePath());
    // <bundle>/Contents/MacOS/<program> -> <bundle>/Contents
    const QString contents = parentOf(parentOf(program));
    const QString inBundle =
        QDir::cleanPath(contents + QStringLiteral("/Resources/platform-tools/adb"));
    if (isPresent(inBundle))
        return inBundle;

    const QString workingDirectory = m_workingDirectory.value_or(QDir::currentPath());
    const QString besideWorkingDirectory = QDir::cleanPath(
        QDir(workingDirectory).absolutePath() + QStringLiteral("/tool_resources/platform-tools/") +
        platformDirectoryName() + QStringLiteral("/adb"));
    if (isPresent(besideWorkingDirectory))
        return besideWorkingDirectory;

    throw AdbToolError::badState(QStringLiteral("安装包中缺少手机连接组件"));
}
