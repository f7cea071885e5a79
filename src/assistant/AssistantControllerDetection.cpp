#include "AdbCommandError.h"
#include "AssistantControllerState.h"

// Start-up, the listings of adb (on demand, and in the background while a phone is awaited),
// adb's own device tracking while a phone is awaited, and what the USB bus shows while adb lists
// no phone.

namespace {

const QString stillNoDeviceNotice =
    QStringLiteral("仍未检测到手机，请检查数据线和手机上的 USB 调试设置后再试。");

// Ticks to wait before starting the watch again after its Nth end in a row: 2, 4, 8, then 16
// (half a minute at the usual interval) while adb keeps refusing it.
int ticksBeforeWatchRetry(int failures) {
    return 1 << qBound(1, failures, 4);
}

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

QCoro::Task<> AssistantController::State::refresh(bool manual,
                                                  std::optional<QList<PhoneDevice>> framed) {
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
            co_await detect(manual, std::move(framed));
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

QCoro::Task<> AssistantController::State::detect(bool manual,
                                                 std::optional<QList<PhoneDevice>> framed) {
    const auto self = shared_from_this();
    if (disposed)
        co_return;
    const quint64 g = ++generation;
    failure.reset();
    if (manual)
        setStage(AssistantStage::scanning);
    // Only a tick's own listing counts for the time rule of the bus.
    const bool tick = !manual && !framed;

    // Not a conditional expression: g++ 12 miscompiles a co_await inside one.
    QList<PhoneDevice> listed;
    if (framed)
        listed = *framed;
    else
        listed = co_await client->listDevices();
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
        if (ready.size() >= 2) {
            co_await readPhoneNames(ready, g);
            if (!isCurrent(g))
                co_return;
            setStage(AssistantStage::chooseDevice);
        } else if (ready.size() == 1)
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
            followUsb(tick);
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
        followUsb(tick);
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
    keepWatch();
}

// While the watch is up the tick runs no adb: adb itself reports each change. The bus is still
// read, and its time rule counts these ticks. Otherwise the tick lists as it always did.
void AssistantController::State::backgroundTick() {
    if (disposed || !waitsForPhone(stage))
        return;
    if (ticksBeforeWatch > 0)
        --ticksBeforeWatch;
    keepWatch();
    if (busy)
        return;
    if (watchAlive()) {
        if (stage == AssistantStage::noDevice)
            readUsb(true);
        return;
    }
    refresh(false);
}

void AssistantController::State::keepWatch() {
    const bool wanted =
        !disposed && waitsForPhone(stage) && backgroundTimer && backgroundTimer->isActive();
    if (!wanted)
        endWatch();
    else if (!watch && ticksBeforeWatch == 0)
        startWatch();
}

void AssistantController::State::startWatch() {
    QString adb;
    try {
        adb = client->tool().executable();
    } catch (const std::exception& error) {
        watchEnded(QStringLiteral("无法启动：") + QString::fromUtf8(error.what()));
        return;
    }
    watch.reset(new DeviceWatchProcess(adb, timing.watchStartTimeout));
    DeviceWatchProcess* const started = watch.get();
    // Queued: a frame may change the stage, which ends the watch; the watch's own signal must
    // have returned by then. A call for a watch that has since been replaced is dropped.
    QObject::connect(
        started, &DeviceWatchProcess::frame, started,
        [weak = weak_from_this(), started](const QList<PhoneDevice>& listed) {
            const auto state = weak.lock();
            if (state && state->watch.get() == started)
                state->watchFrame(listed);
        },
        Qt::QueuedConnection);
    QObject::connect(
        started, &DeviceWatchProcess::ended, started,
        [weak = weak_from_this(), started](const QString& reason) {
            const auto state = weak.lock();
            if (state && state->watch.get() == started)
                state->watchEnded(reason);
        },
        Qt::QueuedConnection);
    started->start();
}

void AssistantController::State::endWatch() {
    if (watch)
        watch->stop();
    watch.reset();
    watchedList.reset();
    frameWaiting = false;
}

bool AssistantController::State::watchAlive() const {
    return watch && watch->running() && watchedList.has_value();
}

void AssistantController::State::watchFrame(const QList<PhoneDevice>& listed) {
    if (disposed)
        return;
    if (!watchedList) {
        watchFailures = 0;
        if (watchDownLogged) {
            watchDownLogged = false;
            log(QStringLiteral("手机连接组件的设备跟踪已恢复"));
        }
    }
    watchedList = listed;
    considerFrame();
}

// adb's tracking stopped: the tick lists again, at once, and tries the watch later.
void AssistantController::State::watchEnded(const QString& reason) {
    endWatch();
    if (disposed)
        return;
    ++watchFailures;
    ticksBeforeWatch = ticksBeforeWatchRetry(watchFailures);
    if (!watchDownLogged) {
        watchDownLogged = true;
        log(QStringLiteral("手机连接组件的设备跟踪已停止，改为定时列出手机：") + reason);
    }
    if (!busy && waitsForPhone(stage))
        refresh(false);
}

void AssistantController::State::considerFrame() {
    if (disposed || !watchedList || !waitsForPhone(stage))
        return;
    if (busy) {
        frameWaiting = true;
        return;
    }
    frameWaiting = false;
    if (*watchedList != devices)
        refresh(false, *watchedList);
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
void AssistantController::State::followUsb(bool tick) {
    if (disposed)
        return;
    if (stage == AssistantStage::noDevice) {
        readUsb(tick);
        return;
    }
    unlistedDebugging = {};
    if (!waitsForPhone(stage))
        usb = UsbSighting{};
    else
        usb.debuggingUnreachable = false;
}

void AssistantController::State::readUsb(bool tick) {
    UsbSighting next;
    if (usbBus) {
        if (const std::optional<QList<UsbDeviceInfo>> onBus = usbBus->listDevices()) {
            next.known = true;
            next.phone = mostTellingPhone(*onBus);
        }
    }
    const bool found = next.phone && next.phone->adbInterface && devices.isEmpty();
    unlistedDebugging =
        afterBusRead(unlistedDebugging, found, tick, timing.clock(), timing.backgroundInterval);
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
