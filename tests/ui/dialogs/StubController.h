#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Stands in for AssistantController where the dialogs read it: busy, the log, changed(), and
// the two operations they call, counted.
class StubController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QStringList logLines READ logLines NOTIFY changed)
    Q_PROPERTY(QString diagnosticsText READ diagnosticsText NOTIFY changed)

public:
    using QObject::QObject;

    bool busy() const { return m_busy; }
    QStringList logLines() const { return m_logLines; }
    QString diagnosticsText() const { return m_logLines.join(QLatin1Char('\n')); }

    void setBusy(bool busy) {
        m_busy = busy;
        emit changed();
    }
    void setLogLines(const QStringList& lines) {
        m_logLines = lines;
        emit changed();
    }

    int revokeCalls = 0;
    int refreshCalls = 0;
    bool lastRefreshManual = false;

public slots:
    void revoke() { ++revokeCalls; }
    void refresh(bool manual = true) {
        ++refreshCalls;
        lastRefreshManual = manual;
    }

signals:
    void changed();

private:
    bool m_busy = false;
    QStringList m_logLines;
};
