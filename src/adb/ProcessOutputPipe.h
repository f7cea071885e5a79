#pragma once

#include <QByteArray>
#include <QObject>
#include <memory>

class QSocketNotifier;

// One output stream of a child process, read through a pipe of our own so that the end of
// the stream is seen as such: QProcess closes its pipes when the child exits, which would
// cut off what a grandchild still holding the pipe writes, and hide that it is unfinished.
// Unix only.
class ProcessOutputPipe : public QObject {
    Q_OBJECT

public:
    // Stops reading (and reports overflow()) once more than `limit` bytes have arrived.
    explicit ProcessOutputPipe(qsizetype limit);
    ~ProcessOutputPipe() override;

    // False when the pipe could not be created; errorString() says why.
    bool isOpen() const { return m_readFd >= 0; }
    QString errorString() const { return m_errorString; }

    // The end the child writes to. Close it in the parent once the child has been forked.
    int writeEnd() const { return m_writeFd; }
    void closeWriteEnd();

    // True once every writer has closed the pipe.
    bool isFinished() const { return m_finished; }
    const QByteArray& data() const { return m_data; }
    // True once the stream passed its limit; what was read is dropped and nothing more is.
    bool overflowed() const { return m_overflowed; }

signals:
    void finished();
    void overflow();
    // After either of the two: the stream is done, one way or the other. Emitted once, so
    // that a single wait on it can never be woken twice.
    void ended();

private:
    void readAvailable();
    void finish();

    int m_readFd = -1;
    int m_writeFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_data;
    QString m_errorString;
    qsizetype m_limit;
    bool m_finished = false;
    bool m_overflowed = false;
};
