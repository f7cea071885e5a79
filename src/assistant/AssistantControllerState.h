#pragma once

// The controller's state and the operations that run on it, shared by the files of the
// controller: AssistantController.cpp (the public surface and the primitives),
// AssistantControllerDetection.cpp (start-up, listing and the USB bus),
// AssistantControllerInspection.cpp (reading a phone) and AssistantControllerRepair.cpp (repair
// and revoke). Nothing outside the controller includes it.

#include "AdbClient.h"
#include "AppStatus.h"
#include "AssistantController.h"
#include "DeviceWatch.h"
#include "DiagnosticsLog.h"
#include "FailureDescription.h"
#include "ListingJudgement.h"
#include "UsbBus.h"
#include "UsbSighting.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>

class AdbCommandError;

// A timer deleted from inside its own timeout would pull the emission out from under Qt.
struct LaterDeleter {
    void operator()(QObject* object) const {
        if (QCoreApplication::instance())
            object->deleteLater();
        else
            delete object;
    }
};

// Rings when a new list of adb's device tracking has come: an operation that waits for a phone
// on its way in wakes up at once instead of at the end of the grace.
class ListBell : public QObject {
    Q_OBJECT
signals:
    void rang();
};

// Everything the controller knows lives here, shared by the controller and by every running
// operation. An operation is a coroutine that holds a strong reference to this State for its
// whole life (its first local), so a continuation that resumes after dispose or after the
// controller was destroyed still touches only live memory; disposal voids its results through
// `disposed` and `generation`, and `owner` (a QPointer) is the only way back to the QObject.
struct AssistantController::State : std::enable_shared_from_this<State> {
    State(std::shared_ptr<AdbTool> tool, Timing timing, AssistantController* owner,
          std::unique_ptr<UsbBus> usbBus)
        : client(std::make_shared<AdbClient>(std::move(tool))), timing(timing), owner(owner),
          usbBus(std::move(usbBus)) {}

    std::shared_ptr<AdbClient> client;
    const Timing timing;
    QPointer<AssistantController> owner;
    const std::unique_ptr<UsbBus> usbBus;

    AssistantStage stage = AssistantStage::initializing;
    bool busy = false;
    QList<PhoneDevice> devices;
    std::optional<AppStatus> appStatus;
    // The phones offered for a choice, as their getprop read them (a phone whose read failed
    // is missing): the names the chooser shows.
    QList<PhoneDevice> identifiedPhones;
    std::optional<AssistantFailure> failure;
    std::optional<AssistantStage> stageBeforeFailure;
    std::optional<QString> notice;
    // After an interrupted revoke: the phone to go back to (see isSamePhone).
    std::optional<PhoneDevice> preferredPhone;
    UsbSighting usb;
    // How long the bus has shown a phone's adb interface while adb listed no phone.
    UnlistedDebugging unlistedDebugging;
    std::optional<QString> lastUsbLogLine;
    // adb's words for the phones not in "device" at the last listing that logged them.
    QStringList lastListingStates;
    DiagnosticsLog diagnostics;
    quint64 generation = 0;
    bool disposed = false;
    std::unique_ptr<QTimer, LaterDeleter> backgroundTimer;
    // The server version that the bundled adb expects (from its version report at start-up).
    std::optional<int> serverVersion;
    // adb's device tracking, read from the adb server, from a successful start until dispose;
    // see keepWatch().
    std::unique_ptr<DeviceWatch, LaterDeleter> watch;
    // The server cannot be reached from here (another address, an unknown version): the ticks
    // list instead, and the log said why once.
    bool watchRefused = false;
    // The list of the watch's latest frame; none until the running watch's first frame.
    std::optional<QList<PhoneDevice>> watchedList;
    std::unique_ptr<ListBell, LaterDeleter> listBell{new ListBell};
    // A frame came while an operation ran: looked at again when it ends.
    bool frameWaiting = false;
    // Ends of the watch since its last first frame, and the ticks to wait before the next try.
    int watchFailures = 0;
    int ticksBeforeWatch = 0;
    // The log says the watch is down (one line when it stops, one when it is back).
    bool watchDownLogged = false;
    // The latest list seen (a listing or a frame), and the phones in it that are on their way in.
    QList<PhoneDevice> lastSeen;
    QList<ArrivingPhone> arriving;
    // Fires when the grace of a phone on its way in ends; a background listing follows.
    std::unique_ptr<QTimer, LaterDeleter> graceTimer;
    // The grace ended while an operation ran: the listing follows when it ends.
    bool listingDue = false;
    int pendingOperations = 0;
    // Change notifications sent so far; tells a quiet background poll whether screens saw it.
    quint64 notifications = 0;

    // Counts an operation coroutine from its start to the destruction of its frame.
    class Pending {
    public:
        explicit Pending(State& state) : m_state(state) { ++m_state.pendingOperations; }
        ~Pending() { --m_state.pendingOperations; }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;

    private:
        State& m_state;
    };

    // --- primitives (AssistantController.cpp) ---

    // The stages in which the assistant keeps looking for a phone in the background.
    static bool waitsForPhone(AssistantStage stage);
    bool isCurrent(quint64 operationGeneration) const;
    void notify();
    QString redact(const QString& text) const;
    void log(const QString& message);
    AssistantFailure describeFailure(const AdbCommandError& error, bool startup = false,
                                     bool duringGrant = false);
    void setStage(AssistantStage next);
    void setBusy(bool value, bool notifyListeners = true);
    void enterFailure(const AssistantFailure& described);
    void stageForDevice(const std::optional<PhoneDevice>& device);
    void abandon(const char* operation, std::exception_ptr error);
    void dispose();

    // Operations are started without waiting; each catches everything it can meet. Their steps
    // let AdbCommandError pass to the operation.

    // --- start-up, listing and the USB bus (AssistantControllerDetection.cpp) ---

    QCoro::Task<> start();
    // `framed`: the list of a frame of the watch, taken instead of running `adb devices -l`.
    QCoro::Task<> refresh(bool manual, std::optional<QList<PhoneDevice>> framed = std::nullopt);
    QCoro::Task<> detect(bool manual, std::optional<QList<PhoneDevice>> framed = std::nullopt);
    void startBackgroundDetection();
    void backgroundTick();
    void logListingStates(const QList<PhoneDevice>& listed);
    // `tick`: a background tick read the bus, which is what the time rule counts.
    void followUsb(bool tick);
    void readUsb(bool tick);

    // --- adb's device tracking (AssistantControllerDetection.cpp) ---

    // Runs the watch while background detection runs (unless it waits out its back-off or the
    // server cannot be reached from here); called whenever the background detection changes.
    void keepWatch();
    void stopBackgroundDetection();
    void startWatch();
    void endWatch();
    bool watchAlive() const;
    void watchFrame(const QList<PhoneDevice>& listed);
    void watchEnded(const QString& reason);
    // Starts a background refresh when the latest frame matters to the stage (see there); while
    // busy, notes it for the end of the operation.
    void considerFrame();
    // The phones whose card offers an action: the chooser's, or the inspected one.
    QList<PhoneDevice> namedPhones() const;
    // Remembers a list for the rule of time of phones on their way in.
    void seeList(const QList<PhoneDevice>& listed);
    QCoro::Task<> act(ListingVerdict verdict, quint64 g);
    void armGraceTimer(std::chrono::steady_clock::time_point until);
    void graceEnded();

    // --- reading a phone (AssistantControllerInspection.cpp) ---

    QCoro::Task<> readPhoneNames(QList<PhoneDevice> phones, quint64 g);
    QCoro::Task<> chooseDevice(PhoneDevice device);
    QCoro::Task<> inspectDevice(PhoneDevice device, std::optional<quint64> callerGeneration);
    QCoro::Task<AppStatus> readWithOneRetry(PhoneDevice device, quint64 g);
    void storeAppStatus(const AppStatus& status);
    void judgeAppStatus(const AppStatus& status);

    // --- repair and revoke (AssistantControllerRepair.cpp) ---

    QCoro::Task<> repair();
    QCoro::Task<> revoke();
    QCoro::Task<std::optional<AppStatus>> recheckPhone(AppStatus seen, quint64 g, bool forRevoke);
    QCoro::Task<> repairSteps(AppStatus seen, quint64 g);
    QCoro::Task<> revokeSteps(AppStatus seen, quint64 g);
};
