#include "AdbCommandError.h"
#include "AssistantControllerState.h"

#include <QCoroSignal>
#include <QProcessEnvironment>
#include <algorithm>

// Start-up, the listings of adb (on demand, and in the background while a phone is awaited),
// adb's own device tracking, and what the USB bus shows while adb lists no phone.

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
            const QString versionReport = co_await client->prepare();
            if (!disposed) {
                log(QStringLiteral("手机连接组件初始化成功"));
                serverVersion = serverVersionOfReport(versionReport);
                watchRefused = false;
                // Tracking runs from here on, so that the first detection already hears of a
                // phone on its way in.
                startBackgroundDetection();
                co_await detect(true);
            }
        } catch (const AdbCommandError& error) {
            stopBackgroundDetection();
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

    for (;;) {
        devices = listed;
        appStatus.reset();
        logListingStates(listed);
        const auto now = timing.clock();
        const ListingJudgement judgement =
            judgeListing(lastSeen, listed, arriving, now, timing.arrivalGrace);
        lastSeen = listed;
        arriving = judgement.arriving;
        ListingVerdict verdict = judgement.verdict;
        if (!manual && preferredPhone) {
            if (const std::optional<ListingVerdict> awaited =
                    judgeAwaitedPhone(*preferredPhone, listed, arriving, now, timing.arrivalGrace))
                verdict = *awaited;
            else
                preferredPhone.reset(); // gone for good: the whole list decides
        }
        if (verdict.kind != ListingVerdict::Kind::wait) {
            if (graceTimer)
                graceTimer->stop();
            co_await act(verdict, g);
            break;
        }
        if (!manual) {
            // A card whose phone has gone cannot stay; nothing else is judged yet.
            if (!waitsForPhone(stage))
                setStage(AssistantStage::noDevice);
            armGraceTimer(verdict.until);
            break;
        }
        // A detection the user sees (scanning) waits for the phone within the operation: until
        // the next list of the tracking, or the end of the grace, and then lists again.
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(verdict.until - now);
        const auto rang = co_await qCoro(listBell.get(), &ListBell::rang,
                                         std::max(remaining, std::chrono::milliseconds(1)));
        if (!isCurrent(g))
            co_return;
        if (rang && watchedList) {
            listed = *watchedList;
        } else {
            listed = co_await client->listDevices();
            if (!isCurrent(g))
                co_return;
        }
    }
    if (isCurrent(g))
        followUsb(tick);
}

QCoro::Task<> AssistantController::State::act(ListingVerdict verdict, quint64 g) {
    const auto self = shared_from_this();
    switch (verdict.kind) {
    case ListingVerdict::Kind::choose: {
        QList<PhoneDevice> ready;
        for (const PhoneDevice& device : std::as_const(devices))
            if (device.state == AdbDeviceState::ready)
                ready.append(device);
        co_await readPhoneNames(ready, g);
        if (isCurrent(g))
            setStage(AssistantStage::chooseDevice);
        break;
    }
    case ListingVerdict::Kind::inspect:
        // Found: the wait for one phone is over.
        preferredPhone.reset();
        co_await inspectDevice(verdict.phone, g);
        break;
    case ListingVerdict::Kind::stage:
        setStage(verdict.stage);
        break;
    case ListingVerdict::Kind::wait:
        break;
    }
}

void AssistantController::State::armGraceTimer(std::chrono::steady_clock::time_point until) {
    if (!graceTimer) {
        graceTimer.reset(new QTimer);
        graceTimer->setSingleShot(true);
        // Never before the grace ends: a coarse timer may fire early.
        graceTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(graceTimer.get(), &QTimer::timeout, graceTimer.get(),
                         [weak = weak_from_this()] {
                             if (const auto state = weak.lock())
                                 state->graceEnded();
                         });
    }
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(until - timing.clock());
    graceTimer->start(std::max(delay, std::chrono::milliseconds(0)) + std::chrono::milliseconds(1));
}

// No new list came while a phone was on its way in: list again and decide.
void AssistantController::State::graceEnded() {
    if (disposed || !waitsForPhone(stage))
        return;
    if (busy) {
        listingDue = true;
        return;
    }
    refresh(false);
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

void AssistantController::State::stopBackgroundDetection() {
    if (backgroundTimer)
        backgroundTimer->stop();
    keepWatch();
}

// While the watch is up the tick runs no adb: adb itself reports each change. The bus is still
// read, and its time rule counts these ticks. Otherwise the tick lists as it always did, in the
// stages that wait for a phone. In every stage it counts down the watch's back-off.
void AssistantController::State::backgroundTick() {
    if (disposed)
        return;
    if (ticksBeforeWatch > 0)
        --ticksBeforeWatch;
    keepWatch();
    if (busy || !waitsForPhone(stage))
        return;
    // adb's tracking does not report every step of a reconnecting phone (adb 29 sends no frame
    // when a phone goes from "offline" to "unauthorized"): while one is listed in such a step,
    // the tick lists as well.
    const bool inHandshake = std::any_of(devices.begin(), devices.end(), [](const PhoneDevice& d) {
        return isHandshakeWord(d.stateWord);
    });
    if (watchAlive() && !inHandshake) {
        if (stage == AssistantStage::noDevice)
            readUsb(true);
        return;
    }
    refresh(false);
}

void AssistantController::State::keepWatch() {
    const bool wanted =
        !disposed && !watchRefused && backgroundTimer && backgroundTimer->isActive();
    if (!wanted)
        endWatch();
    else if (!watch && ticksBeforeWatch == 0)
        startWatch();
}

void AssistantController::State::startWatch() {
    const AdbServerPlace place = adbServerPlace(QProcessEnvironment::systemEnvironment());
    QString refusal = place.reason;
    if (refusal.isEmpty() && !serverVersion)
        refusal = QStringLiteral("连接组件的版本报告中没有服务版本");
    if (!refusal.isEmpty()) {
        // Nothing changes that before the next start: no retries, one line.
        watchRefused = true;
        log(QStringLiteral("手机连接组件的设备跟踪改为定时列出手机：") + refusal);
        return;
    }
    watch.reset(new DeviceWatch(*place.port, *serverVersion, timing.watchStartTimeout));
    DeviceWatch* const started = watch.get();
    // Queued: a frame may change the stage; the watch's own signal must have returned by then.
    // A call for a watch that has since been replaced is dropped.
    QObject::connect(
        started, &DeviceWatch::frame, started,
        [weak = weak_from_this(), started](const QList<PhoneDevice>& listed) {
            const auto state = weak.lock();
            if (state && state->watch.get() == started)
                state->watchFrame(listed);
        },
        Qt::QueuedConnection);
    QObject::connect(
        started, &DeviceWatch::ended, started,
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
    seeList(listed);
    emit listBell->rang();
    considerFrame();
}

void AssistantController::State::seeList(const QList<PhoneDevice>& listed) {
    arriving = followArrivals(lastSeen, listed, arriving, timing.clock());
    lastSeen = listed;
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

// In the stages that wait for a phone every change counts. A card that offers an action on a
// phone follows that phone: once it has left or is no longer in "device", detection runs again;
// a phone that arrives changes nothing until the user acts. The other stages keep their result.
void AssistantController::State::considerFrame() {
    if (disposed || !watchedList)
        return;
    if (busy) {
        frameWaiting = true;
        return;
    }
    frameWaiting = false;
    if (waitsForPhone(stage)) {
        if (*watchedList != devices)
            refresh(false, *watchedList);
    } else if (offersActionOnPhone(stage) && namedPhoneGone(namedPhones(), *watchedList)) {
        refresh(false, *watchedList);
    }
}

QList<PhoneDevice> AssistantController::State::namedPhones() const {
    QList<PhoneDevice> named;
    if (stage == AssistantStage::chooseDevice) {
        for (const PhoneDevice& device : devices) {
            if (device.state == AdbDeviceState::ready)
                named.append(device);
        }
    } else if (appStatus) {
        named.append(appStatus->device);
    }
    return named;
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
