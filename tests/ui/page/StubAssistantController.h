#pragma once

// Stands in for AssistantController where the page is shown without adb (page tests and the
// whole-window screenshots): it holds a fixed state, notifies when the state is replaced, and
// records the operations the page asks for instead of running them.

#include "AssistantPageModel.h"

#include <QObject>
#include <QStringList>

class StubAssistantController : public QObject, public AssistantStateSource {
    Q_OBJECT
    Q_INTERFACES(AssistantStateSource)
    // What the dialogs and sections read from the controller.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString stageName READ stageNameText NOTIFY changed)
    Q_PROPERTY(QString notice READ noticeText NOTIFY changed)
    Q_PROPERTY(QStringList logLines READ logLines NOTIFY changed)
    Q_PROPERTY(QString diagnosticsText READ diagnosticsText NOTIFY changed)

public:
    explicit StubAssistantController(AssistantPageState state = {}, QObject* parent = nullptr)
        : QObject(parent), m_state(std::move(state)) {}

    AssistantPageState pageState() const override { return m_state; }
    void setState(const AssistantPageState& state) {
        m_state = state;
        emit changed();
    }
    void setBusy(bool busy) {
        m_state.busy = busy;
        emit changed();
    }
    void setLogLines(const QStringList& lines) {
        m_logLines = lines;
        emit changed();
    }

    bool busy() const { return m_state.busy; }
    QString stageNameText() const { return stageName(m_state.stage); }
    QString noticeText() const { return m_state.notice.value_or(QString()); }
    QStringList logLines() const { return m_logLines; }
    QString diagnosticsText() const { return m_logLines.join(QLatin1Char('\n')); }

    // The operations asked for, oldest first: "start", "refresh(true)", "refresh(false)",
    // "chooseDevice(<serial>, <transport id>)", "repair", "revoke".
    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

public slots:
    void start() { m_calls << QStringLiteral("start"); }
    void refresh(bool manual = true) {
        m_calls << (manual ? QStringLiteral("refresh(true)") : QStringLiteral("refresh(false)"));
    }
    void chooseListedPhone(const QString& serial, qint64 transportId) {
        m_calls << QStringLiteral("chooseDevice(%1, %2)").arg(serial).arg(transportId);
    }
    void repair() { m_calls << QStringLiteral("repair"); }
    void revoke() { m_calls << QStringLiteral("revoke"); }

signals:
    void changed();

private:
    AssistantPageState m_state;
    QStringList m_logLines;
    QStringList m_calls;
};
