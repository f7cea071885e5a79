#include "AdbCommandError.h"
#include "AssistantControllerState.h"

// Start-up, the listings of adb (on demand, and in the background while a phone is awaited) and
// what the USB bus shows while adb lists no phone.

namespace {

const QString stillNoDeviceNotice =
    QStringLiteral("仍未检测到手机，请检查数据线和手机上的 USB 调试设置后再试。");

} // namespace

QCoro::Task<> AssistantController::State::start() {
    const auto self = shared_from_this();
    if (disposed || busy)
        co_return;
    const Pending pending(*this);
    try {
        setBusy(true);
        setStage(AssistantStage::initializing);
        try {
            co_await client->prepare();
            if (!disposed) {
                log(QStringLiteral("手机连接组件初始化成功"));
                co_await detect(true);
                if (!disposed)
                    startBackgroundDetection();
            }
        } catch (const AdbCommandError& error) {
            enterFailure(describeFailure(error, true));
        }
        setBusy(false);
    } catch (...) {
        abandon("start", std::current_exception());
    }
}

QCoro::Task<> AssistantController::State::refresh(bool manual) {
    const auto self = shared_from_this();
    if (disposed || busy)
        co_return;
    const Pending pending(*this);
    const AssistantStage stageBefore = stage;
    const quint64 notificationsBefore = notifications;
    try {
        if (manual) {
            notice.reset();
            preferredPhone.reset();
        }
        // A background poll that finds nothing new must not make the screens redraw.
        setBusy(true, manual);
        try {
            co_await detect(manual);
            if (!disposed && manual && stage == AssistantStage::noDevice) {
                notice = stillNoDeviceNotice;
                notify();
            }
        } catch (const AdbCommandError& error) {
            unlistedDebugging = {};
            if (manual)
                enterFailure(describeFailure(error));
            else
                log(QStringLiteral("后台检测失败：") + error.message());
        }
        // A poll that showed anything on the way (checkingPhone, then back to where it
        // began) must also show that it ended, or the screens keep showing busy.
        setBusy(false, manual || stage != stageBefore || notifications != notificationsBefore);
    } catch (...) {
        abandon("refresh", std::current_exception());
    }
}

QCoro::Task<> AssistantController::State::detect(bool manual) {
    const auto self = shared_from_this();
    if (disposed)
        co_return;
    const quint64 g = ++generation;
    failure.reset();
    if (manual)
        setStage(AssistantStage::scanning);

    const QList<PhoneDevice> listed = co_await client->listDevices();
    if (!isCurrent(g))
        co_return;
    devices = listed;
    appStatus.reset();
    logListingStates(listed);

    if (manual || !preferredPhone) {
        QList<PhoneDevice> ready;
        bool anyUnauthorized = false;
        bool anyOffline = false;
        for (const PhoneDevice& device : listed) {
            if (device.state == AdbDeviceState::ready)
                ready.append(device);
            anyUnauthorized = anyUnauthorized || device.state == AdbDeviceState::unauthorized;
            anyOffline = anyOffline || device.state == AdbDeviceState::offline;
        }
        if (ready.size() >= 2)
            setStage(AssistantStage::chooseDevice);
        else if (ready.size() == 1)
            co_await inspectDevice(ready.first(), g);
        else if (anyUnauthorized)
            setStage(AssistantStage::phoneConfirmationRequired);
        else if (anyOffline)
            setStage(AssistantStage::connectionUnstable);
        else if (!listed.isEmpty())
            setStage(AssistantStage::unsupportedDeviceState);
        else
            setStage(AssistantStage::noDevice);
        if (isCurrent(g))
            followUsb(manual);
        co_return;
    }

    // Waiting for one phone (after an interrupted revoke): the rest of the list is ignored.
    const std::optional<PhoneDevice> wanted = findSamePhone(listed, *preferredPhone);
    if (wanted && wanted->state == AdbDeviceState::ready) {
        preferredPhone.reset();
        co_await inspectDevice(*wanted, g);
    } else {
        stageForDevice(wanted);
    }
    if (isCurrent(g))
        followUsb(manual);
}

void AssistantController::State::startBackgroundDetection() {
    if (!backgroundTimer) {
        backgroundTimer.reset(new QTimer);
        QObject::connect(backgroundTimer.get(), &QTimer::timeout, backgroundTimer.get(),
                         [weak = weak_from_this()] {
                             if (const auto state = weak.lock())
                                 state->backgroundTick();
                         });
    }
    backgroundTimer->setInterval(timing.backgroundInterval);
    backgroundTimer->start(); // restarts a running timer
}

void AssistantController::State::backgroundTick() {
    if (disposed || busy || !waitsForPhone(stage))
        return;
    refresh(false);
}

// One line when the phones that adb lists outside "device" change, with adb's own word
// ("authorizing", "no permissions"); quiet while they stay the same.
void AssistantController::State::logListingStates(const QList<PhoneDevice>& listed) {
    QStringList states;
    for (const PhoneDevice& device : listed) {
        if (device.state != AdbDeviceState::ready)
            states << device.serial + QLatin1Char(' ') + device.stateWord;
    }
    if (states == lastListingStates)
        return;
    lastListingStates = states;
    if (!states.isEmpty())
        log(QStringLiteral("连接组件列出的手机状态：") + states.join(QStringLiteral("，")));
}

// After a listing: what the USB bus shows matters only while adb finds no phone. A phone
// that adb lists (or that is being inspected) makes an older look at the bus stale.
void AssistantController::State::followUsb(bool manual) {
    if (disposed)
        return;
    if (stage == AssistantStage::noDevice) {
        readUsb(manual);
        return;
    }
    unlistedDebugging = {};
    if (!waitsForPhone(stage))
        usb = UsbSighting{};
    else
        usb.debuggingUnreachable = false;
}

void AssistantController::State::readUsb(bool manual) {
    UsbSighting next;
    if (usbBus) {
        if (const std::optional<QList<UsbDeviceInfo>> onBus = usbBus->listDevices()) {
            next.known = true;
            next.phone = mostTellingPhone(*onBus);
        }
    }
    const bool found = next.phone && next.phone->adbInterface && devices.isEmpty();
    unlistedDebugging = afterListing(unlistedDebugging, found, !manual, timing.clock());
    next.debuggingUnreachable = unlistedDebugging.unreachable;

    const std::optional<QString> line = usbLogLine(next);
    if (line && line != lastUsbLogLine) {
        lastUsbLogLine = line;
        log(*line);
    }
    if (next != usb) {
        usb = next;
        notify();
    }
}
