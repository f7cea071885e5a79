#include "AssistantController.h"

#include "AdbCommandError.h"
#include "AdbTarget.h"
#include "AdbTool.h"
#include "AssistantControllerState.h"

bool AssistantController::State::waitsForPhone(AssistantStage stage) {
    return stage == AssistantStage::noDevice ||
           stage == AssistantStage::phoneConfirmationRequired ||
           stage == AssistantStage::connectionUnstable ||
           stage == AssistantStage::unsupportedDeviceState;
}

bool AssistantController::State::isCurrent(quint64 operationGeneration) const {
    return !disposed && generation == operationGeneration;
}

void AssistantController::State::notify() {
    if (!disposed && owner) {
        ++notifications;
        emit owner->changed();
    }
}

QString AssistantController::State::redact(const QString& text) const {
    return ::redact(text, devices);
}

void AssistantController::State::log(const QString& message) {
    if (!disposed)
        diagnostics.append(redact(message));
}

AssistantFailure AssistantController::State::describeFailure(const AdbCommandError& error,
                                                             bool startup, bool duringGrant) {
    const QString detail = redact(failureSourceText(error));
    log(QStringLiteral("操作失败：") + detail);
    return ::describeFailure(error, startup, duringGrant, detail);
}

void AssistantController::State::setStage(AssistantStage next) {
    if (disposed || next == stage)
        return;
    if (next != AssistantStage::failure)
        stageBeforeFailure.reset();
    stage = next;
    // Waiting for a phone always polls, however the wait began (also after a retry that
    // followed a failed start).
    if (waitsForPhone(next) && !(backgroundTimer && backgroundTimer->isActive()))
        startBackgroundDetection();
    keepWatch();
    notify();
}

void AssistantController::State::setBusy(bool value, bool notifyListeners) {
    if (disposed || value == busy)
        return;
    busy = value;
    // A frame that came during the operation is compared with the list the operation used; a
    // grace that ended during it gets its listing.
    if (!busy && (frameWaiting || listingDue)) {
        QTimer::singleShot(0, listBell.get(), [weak = weak_from_this()] {
            const auto state = weak.lock();
            if (!state || state->busy)
                return;
            if (std::exchange(state->listingDue, false))
                state->graceEnded();
            else
                state->considerFrame();
        });
    }
    if (notifyListeners)
        notify();
}

void AssistantController::State::enterFailure(const AssistantFailure& described) {
    if (disposed)
        return;
    failure = described;
    if (stage != AssistantStage::failure)
        stageBeforeFailure = stage;
    stage = AssistantStage::failure;
    keepWatch();
    notify();
}

void AssistantController::State::stageForDevice(const std::optional<PhoneDevice>& device) {
    if (!device)
        setStage(AssistantStage::noDevice);
    else if (device->state == AdbDeviceState::unauthorized)
        setStage(AssistantStage::phoneConfirmationRequired);
    else if (device->state == AdbDeviceState::offline)
        setStage(AssistantStage::connectionUnstable);
    else
        setStage(AssistantStage::unsupportedDeviceState);
}

// An error that is not an AdbCommandError has no stage; the operation still ends idle.
void AssistantController::State::abandon(const char* operation, std::exception_ptr error) {
    setBusy(false);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("AssistantController: %s stopped by an unexpected error: %s", operation, e.what());
    } catch (...) {
        qWarning("AssistantController: %s stopped by an unexpected error", operation);
    }
}

void AssistantController::State::dispose() {
    disposed = true;
    ++generation;
    if (backgroundTimer)
        backgroundTimer->stop();
    if (graceTimer)
        graceTimer->stop();
    endWatch();
    owner.clear();
}

AssistantController::AssistantController(QObject* parent)
    : AssistantController(std::make_shared<AdbTool>(), Timing{}, parent, makeSystemUsbBus()) {}

AssistantController::AssistantController(std::shared_ptr<AdbTool> tool, Timing timing,
                                         QObject* parent, std::unique_ptr<UsbBus> usbBus)
    : QObject(parent),
      m_state(std::make_shared<State>(std::move(tool), timing, this, std::move(usbBus))) {}

AssistantController::~AssistantController() {
    dispose();
}

AssistantStage AssistantController::stage() const {
    return m_state->stage;
}

bool AssistantController::busy() const {
    return m_state->busy;
}

QList<PhoneDevice> AssistantController::devices() const {
    return m_state->devices;
}

std::optional<AppStatus> AssistantController::appStatus() const {
    return m_state->appStatus;
}

QList<PhoneDevice> AssistantController::identifiedPhones() const {
    return m_state->identifiedPhones;
}

std::optional<AssistantFailure> AssistantController::failure() const {
    return m_state->failure;
}

std::optional<AssistantStage> AssistantController::stageBeforeFailure() const {
    return m_state->stageBeforeFailure;
}

std::optional<QString> AssistantController::notice() const {
    return m_state->notice;
}

std::optional<PhoneDevice> AssistantController::preferredPhone() const {
    return m_state->preferredPhone;
}

UsbSighting AssistantController::usbSighting() const {
    return m_state->usb;
}

void AssistantController::log(const QString& message) {
    if (m_state->disposed)
        return;
    m_state->log(message);
    emit changed();
}

QStringList AssistantController::logLines() const {
    return m_state->diagnostics.lines();
}

QString AssistantController::diagnosticsText() const {
    return ::diagnosticsText(m_state->diagnostics.lines());
}

bool AssistantController::disposed() const {
    return m_state->disposed;
}

QString AssistantController::redact(const QString& text) const {
    return m_state->redact(text);
}

AssistantFailure AssistantController::describeFailure(const AdbCommandError& error, bool startup,
                                                      bool duringGrant) {
    return m_state->describeFailure(error, startup, duringGrant);
}

bool AssistantController::deviceWatchRunning() const {
    return m_state->watch && m_state->watch->running();
}

std::optional<QList<PhoneDevice>> AssistantController::trackedDevices() const {
    return m_state->watchedList;
}

bool AssistantController::deviceWatchAlive() const {
    return m_state->watchAlive();
}

quint64 AssistantController::generation() const {
    return m_state->generation;
}

int AssistantController::pendingOperations() const {
    return m_state->pendingOperations;
}

void AssistantController::start() {
    m_state->start();
}

void AssistantController::refresh(bool manual) {
    m_state->refresh(manual);
}

void AssistantController::chooseDevice(const PhoneDevice& device) {
    m_state->chooseDevice(device);
}

void AssistantController::chooseListedPhone(const QString& serial, qint64 transportId) {
    PhoneDevice wanted;
    wanted.serial = serial;
    if (isTransport(transportId))
        wanted.transportId = transportId;
    if (const std::optional<PhoneDevice> device = findSamePhone(m_state->devices, wanted))
        chooseDevice(*device);
}

void AssistantController::repair() {
    m_state->repair();
}

void AssistantController::revoke() {
    m_state->revoke();
}

void AssistantController::dispose() {
    m_state->dispose();
}
