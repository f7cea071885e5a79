#include "ListingJudgement.h"

#include "AdbTarget.h"

#include <algorithm>

using Clock = std::chrono::steady_clock;

bool isHandshakeWord(const QString& stateWord) {
    return stateWord == QLatin1String("offline") || stateWord == QLatin1String("connecting") ||
           stateWord == QLatin1String("authorizing");
}

bool isSameConnection(const PhoneDevice& a, const PhoneDevice& b) {
    if (a.transportId && b.transportId)
        return *a.transportId == *b.transportId;
    return a.serial == b.serial;
}

namespace {

const ArrivingPhone* findArrival(const QList<ArrivingPhone>& arriving, const PhoneDevice& listed) {
    for (const ArrivingPhone& arrival : arriving) {
        if (isSameConnection(arrival.phone, listed))
            return &arrival;
    }
    return nullptr;
}

bool wasListed(const QList<PhoneDevice>& previous, const PhoneDevice& listed) {
    return std::any_of(previous.begin(), previous.end(),
                       [&](const PhoneDevice& seen) { return isSameConnection(seen, listed); });
}

} // namespace

QList<ArrivingPhone> followArrivals(const QList<PhoneDevice>& previous,
                                    const QList<PhoneDevice>& listed,
                                    const QList<ArrivingPhone>& arriving, Clock::time_point now) {
    QList<ArrivingPhone> next;
    for (const PhoneDevice& device : listed) {
        if (!isHandshakeWord(device.stateWord))
            continue;
        if (const ArrivingPhone* known = findArrival(arriving, device))
            next.append({device, known->since});
        else if (!wasListed(previous, device))
            next.append({device, now});
    }
    return next;
}

std::optional<Clock::time_point> arrivalEnds(const PhoneDevice& listed,
                                             const QList<ArrivingPhone>& arriving,
                                             std::chrono::milliseconds grace) {
    if (!isHandshakeWord(listed.stateWord))
        return std::nullopt;
    if (const ArrivingPhone* known = findArrival(arriving, listed))
        return known->since + grace;
    return std::nullopt;
}

ListingJudgement judgeListing(const QList<PhoneDevice>& previous, const QList<PhoneDevice>& listed,
                              const QList<ArrivingPhone>& arriving, Clock::time_point now,
                              std::chrono::milliseconds grace) {
    ListingJudgement judgement;
    judgement.arriving = followArrivals(previous, listed, arriving, now);

    QList<PhoneDevice> ready;
    bool asking = false;
    bool unstable = false;
    bool other = false;
    std::optional<Clock::time_point> waitUntil;
    for (const PhoneDevice& device : listed) {
        if (const auto ends = arrivalEnds(device, judgement.arriving, grace); ends && now < *ends) {
            waitUntil = waitUntil ? std::min(*waitUntil, *ends) : *ends;
            continue;
        }
        switch (device.state) {
        case AdbDeviceState::ready:
            ready.append(device);
            break;
        case AdbDeviceState::unauthorized:
            asking = true;
            break;
        case AdbDeviceState::offline:
            unstable = true;
            break;
        case AdbDeviceState::unsupported:
            other = true;
            break;
        }
    }

    ListingVerdict& verdict = judgement.verdict;
    if (ready.size() >= 2) {
        verdict.kind = ListingVerdict::Kind::choose;
        verdict.stage = AssistantStage::chooseDevice;
    } else if (ready.size() == 1) {
        verdict.kind = ListingVerdict::Kind::inspect;
        verdict.stage = AssistantStage::checkingPhone;
        verdict.phone = ready.first();
    } else if (asking) {
        verdict.stage = AssistantStage::phoneConfirmationRequired;
    } else if (unstable) {
        verdict.stage = AssistantStage::connectionUnstable;
    } else if (waitUntil) {
        verdict.kind = ListingVerdict::Kind::wait;
        verdict.until = *waitUntil;
    } else if (other) {
        verdict.stage = AssistantStage::unsupportedDeviceState;
    } else {
        verdict.stage = AssistantStage::noDevice;
    }
    return judgement;
}

bool offersActionOnPhone(AssistantStage stage) {
    return stage == AssistantStage::ready || stage == AssistantStage::appMissing ||
           stage == AssistantStage::appNeedsUpdate || stage == AssistantStage::chooseDevice;
}

bool namedPhoneGone(const QList<PhoneDevice>& named, const QList<PhoneDevice>& listed) {
    return std::any_of(named.begin(), named.end(), [&](const PhoneDevice& phone) {
        const std::optional<PhoneDevice> now = findSamePhone(listed, phone);
        return !now || now->state != AdbDeviceState::ready;
    });
}

std::optional<ListingVerdict> judgeAwaitedPhone(const PhoneDevice& awaited,
                                                const QList<PhoneDevice>& listed,
                                                const QList<ArrivingPhone>& arriving,
                                                Clock::time_point now,
                                                std::chrono::milliseconds grace) {
    ListingVerdict verdict;
    const std::optional<PhoneDevice> found = findSamePhone(listed, awaited);
    if (!found) {
        if (awaited.serial == QLatin1String(unreadableSerial))
            return std::nullopt;
        verdict.stage = AssistantStage::noDevice;
        return verdict;
    }
    if (found->state == AdbDeviceState::ready) {
        verdict.kind = ListingVerdict::Kind::inspect;
        verdict.stage = AssistantStage::checkingPhone;
        verdict.phone = *found;
        return verdict;
    }
    if (const auto ends = arrivalEnds(*found, arriving, grace); ends && now < *ends) {
        verdict.kind = ListingVerdict::Kind::wait;
        verdict.until = *ends;
        return verdict;
    }
    switch (found->state) {
    case AdbDeviceState::unauthorized:
        verdict.stage = AssistantStage::phoneConfirmationRequired;
        break;
    case AdbDeviceState::offline:
        verdict.stage = AssistantStage::connectionUnstable;
        break;
    default:
        verdict.stage = AssistantStage::unsupportedDeviceState;
        break;
    }
    return verdict;
}
