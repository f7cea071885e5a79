#pragma once

#include "AppStatus.h"
#include "AssistantVocabulary.h"
#include "PhoneDevice.h"
#include "Shortcuts.h"
#include "UsbSighting.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <optional>

class AssistantController;

// Everything of the controller's observable state that the page shows.
struct AssistantPageState {
    AssistantStage stage = AssistantStage::initializing;
    bool busy = false;
    QList<PhoneDevice> devices;
    std::optional<AppStatus> appStatus;
    std::optional<AssistantFailure> failure;
    std::optional<AssistantStage> stageBeforeFailure;
    std::optional<QString> notice;
    UsbSighting usb;
    // The chooser's phones as their getprop read them (for their names).
    QList<PhoneDevice> identifiedPhones;

    bool operator==(const AssistantPageState&) const = default;
};

AssistantPageState pageStateOf(const AssistantController& controller);

// Stands in for the controller where the page is shown without one (previews and tests): an
// object with the controller's signal changed(), its slots start, refresh(bool),
// chooseListedPhone(QString, qint64), repair and revoke, and this state.
class AssistantStateSource {
public:
    virtual ~AssistantStateSource() = default;
    virtual AssistantPageState pageState() const = 0;
};
#define AssistantStateSource_iid "Zorvan.Assistant.AssistantStateSource"
Q_DECLARE_INTERFACE(AssistantStateSource, AssistantStateSource_iid)

// The main page's view of the controller: what the flow panel, the top bar and the stage card
// show, computed from the controller's state with the window's view rules, and the actions the
// page may start. Rebuilt on every change notification of the controller, after which it
// notifies once. Actions do nothing while the controller is busy.
class AssistantPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString stageName READ stageName NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // One entry per flow step: label, status, detail ("" for none), current, accessibleName.
    Q_PROPERTY(QVariantList flowSteps READ flowSteps NOTIFY changed)
    Q_PROPERTY(QString currentStepLabel READ currentStepLabel NOTIFY changed)
    // "connected", "waiting" or "idle".
    Q_PROPERTY(QString pillIndicator READ pillIndicator NOTIFY changed)
    Q_PROPERTY(QString pillText READ pillText NOTIFY changed)
    // The stage card's component name ("ReadyCard") and what it shows.
    Q_PROPERTY(QString cardKind READ cardKind NOTIFY changed)
    Q_PROPERTY(QVariantMap card READ card NOTIFY changed)
    // The brand the connection tutorial opens on ("xiaomi", "honor", ...).
    Q_PROPERTY(QString tutorialStartBrand READ tutorialStartBrand NOTIFY changed)
    // Set by the page while one of the window's dialogs is open: the page's keys rest meanwhile.
    Q_PROPERTY(bool dialogOpen READ dialogOpen WRITE setDialogOpen NOTIFY keysChanged)
    // What Return and ⌘R / Ctrl+R do now ("none" while busy or behind a dialog).
    Q_PROPERTY(QString returnKeyAction READ returnKeyAction NOTIFY keysChanged)
    Q_PROPERTY(QString reloadKeyAction READ reloadKeyAction NOTIFY keysChanged)
    Q_PROPERTY(qreal stageMaxWidth READ stageMaxWidth CONSTANT)
    // Each card shown gets a new number. This is the number of the card shown now once its
    // announcement is due (at once, or for a progress card that still shows progressNewsDelay
    // after it appeared), and 0 until then.
    Q_PROPERTY(int newsShowing READ newsShowing NOTIFY newsChanged)

public:
    explicit AssistantPageModel(QObject* parent = nullptr);

    QObject* controller() const { return m_controller; }
    void setController(QObject* controller);

    const AssistantPageState& state() const { return m_state; }

    QString stageName() const;
    bool busy() const { return m_state.busy; }
    QVariantList flowSteps() const { return m_flowSteps; }
    QString currentStepLabel() const { return m_currentStepLabel; }
    QString pillIndicator() const { return m_pillIndicator; }
    QString pillText() const { return m_pillText; }
    QString cardKind() const { return m_cardKind; }
    QVariantMap card() const { return m_card; }
    QString tutorialStartBrand() const { return m_tutorialStartBrand; }
    bool dialogOpen() const { return m_dialogOpen; }
    void setDialogOpen(bool open);
    QString returnKeyAction() const;
    QString reloadKeyAction() const;
    qreal stageMaxWidth() const;
    int newsShowing() const { return m_newsShowing; }

    // Layout rules that depend on the window's width.
    Q_INVOKABLE bool isCompact(qreal width) const;
    Q_INVOKABLE qreal flowPanelWidth(bool compact) const;
    // {left, top, right, bottom}
    Q_INVOKABLE QVariantMap stagePadding(bool compact) const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void repair();
    // A chooser row's phone: its serial and transport id (0: none).
    Q_INVOKABLE void chooseDevice(const QString& serial, qint64 transportId = 0);
    // The failure card's retry: prepares the phone connection component again when that is
    // what failed, else detects again.
    Q_INVOKABLE void retry();
    // A new press of an activation key (PageKeys: never a held key's repeat), by
    // activationKeyPressAction: runs the stage's action itself, and is true when the control
    // that holds the keyboard focus answers it: the page then presses that control.
    bool pressActivationKey(ActivationKey key, bool controlFocused);
    Q_INVOKABLE void pressReload();

    // Tests: the monotonic clock that times how long a stage has been on screen.
    using Clock = std::function<std::chrono::milliseconds()>;
    void setClock(Clock clock);

signals:
    void changed();
    void controllerChanged();
    void keysChanged();
    void newsChanged();
    // Return in the finished stages; the page owns the way out.
    void quitRequested();

private slots:
    void rebuild();

private:
    void followNews(bool first);
    void perform(ShortcutAction action);
    void invoke(const char* slot);

    QPointer<QObject> m_controller;
    AssistantPageState m_state;
    QVariantList m_flowSteps;
    QString m_currentStepLabel;
    QString m_pillIndicator;
    QString m_pillText;
    QString m_cardKind;
    QVariantMap m_card;
    QString m_tutorialStartBrand;
    bool m_dialogOpen = false;
    Clock m_clock;
    std::chrono::milliseconds m_stageShownAt{0};
    // The card shown now (see newsShowing), what it says of the operation before it, and the
    // wait for its announcement.
    int m_showing = 1;
    int m_newsShowing = 0;
    std::optional<QString> m_stageNotice;
    QTimer m_newsTimer;
};
