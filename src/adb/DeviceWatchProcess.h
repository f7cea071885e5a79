#pragma once

#include "DeviceWatchParser.h"
#include "PhoneDevice.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>

class QProcess;

// One `adb track-devices -l` child: adb's own report of every change of its device list, so
// that a waiting window learns of a phone the moment adb does, and waiting starts no process.
//
// Unlike every other adb run this one has no overall time-out: it runs for as long as the
// window waits. It has a start time-out instead: adb sends its first frame at once ("0000"
// with no phone), and a watch whose first frame has not come within `startTimeout` is ended
// and reported as such. The child is ended like every other run: SIGTERM, then SIGKILL after
// the grace.
class DeviceWatchProcess : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultStartTimeout{8000};

    // `executable` is the bundled adb, already proven against the digest table; the child runs
    // in its folder, as every adb run does.
    DeviceWatchProcess(QString executable, std::chrono::milliseconds startTimeout,
                       QObject* parent = nullptr);
    // Ends the child (without emitting ended()).
    ~DeviceWatchProcess() override;

    void start();
    // Ends the child: SIGTERM now, SIGKILL if it is still there after the grace. Emits nothing.
    // Safe to call from a slot of this object's own signals.
    void stop();

    // The first frame has come: from now on each frame is one change of adb's list.
    bool alive() const { return m_alive; }
    bool running() const { return m_process != nullptr; }
    // The child's process id while it runs; 0 otherwise.
    qint64 processId() const;

signals:
    // adb's whole list after a change; the first one is the list at the start.
    void frame(const QList<PhoneDevice>& devices);
    // Once, when the watch ends by itself: the child could not start, exited (the adb server
    // went away, or this adb does not know the service), sent no first frame in time, or wrote
    // something that is not frames. `reason` says which, for the diagnostics log.
    void ended(const QString& reason);

private:
    void readFrames();
    void finish(const QString& reason);

    QString m_executable;
    std::chrono::milliseconds m_startTimeout;
    QProcess* m_process = nullptr; // owned; handed to its own clean-up when stopped
    DeviceWatchParser m_parser;
    QByteArray m_errorOutput;
    QTimer m_startTimer;
    bool m_alive = false;
};
