#include "ProcessOutputPipe.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Bytes taken per wake-up, so that a chatty child cannot hold the event loop.
constexpr qsizetype readBudget = 1024 * 1024;

bool setFlag(int fd, int getCommand, int setCommand, int flag) {
    const int flags = ::fcntl(fd, getCommand);
    return flags >= 0 && ::fcntl(fd, setCommand, flags | flag) == 0;
}

} // namespace

ProcessOutputPipe::ProcessOutputPipe(qsizetype limit) : m_limit(limit) {
    int fds[2];
    if (::pipe(fds) != 0) {
        m_errorString = qt_error_string(errno);
        return;
    }
    // Close-on-exec keeps other children (started meanwhile) from inheriting either end; the
    // child that should write gets the write end as its stdout or stderr through dup2.
    // Only our end is non-blocking: the child writes with ordinary blocking writes.
    if (!setFlag(fds[0], F_GETFD, F_SETFD, FD_CLOEXEC) ||
        !setFlag(fds[1], F_GETFD, F_SETFD, FD_CLOEXEC) ||
        !setFlag(fds[0], F_GETFL, F_SETFL, O_NONBLOCK)) {
        m_errorString = qt_error_string(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    m_readFd = fds[0];
    m_writeFd = fds[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_readFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ProcessOutputPipe::readAvailable);
}

ProcessOutputPipe::~ProcessOutputPipe() {
    m_notifier.reset();
    closeWriteEnd();
    if (m_readFd >= 0)
        ::close(m_readFd);
}

void ProcessOutputPipe::closeWriteEnd() {
    if (m_writeFd >= 0) {
        ::close(m_writeFd);
        m_writeFd = -1;
    }
}

void ProcessOutputPipe::readAvailable() {
    char buffer[64 * 1024];
    qsizetype taken = 0;
    while (taken < readBudget) {
        const ssize_t n = ::read(m_readFd, buffer, sizeof buffer);
        if (n > 0) {
            if (m_data.size() + n > m_limit) {
                m_data = QByteArray();
                m_overflowed = true;
                m_notifier->setEnabled(false);
                emit overflow();
                emit ended();
                return;
            }
            m_data.append(buffer, n);
            taken += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // End of stream (every writer closed), or the pipe broke: nothing more will come.
        finish();
        return;
    }
}

void ProcessOutputPipe::finish() {
    m_notifier->setEnabled(false);
    m_finished = true;
    emit finished();
    emit ended();
}
