#pragma once

// What a device list means for the stage: the detection rule, and the rule of time for a phone
// that adb is still connecting. All pure: the controller passes the lists, the clock and what
// it remembers, and acts on the verdict.

#include "AssistantVocabulary.h"
#include "PhoneDevice.h"

#include <QList>
#include <QString>
#include <chrono>
#include <optional>

// adb lists a phone that has just been plugged in as "offline" or "connecting" and, while the
// computer offers its keys, "authorizing", before "device" or "unauthorized". That long from
// its first appearance such a phone is on its way in, not in trouble.
inline constexpr std::chrono::milliseconds arrivalGrace{2000};

// adb's words for the steps of its handshake.
bool isHandshakeWord(const QString& stateWord);

// Whether two rows are one connection: the same transport when both carry one, else the same
// serial.
bool isSameConnection(const PhoneDevice& a, const PhoneDevice& b);

// A connection first seen in a handshake state, and when.
struct ArrivingPhone {
    PhoneDevice phone;
    std::chrono::steady_clock::time_point since;

    bool operator==(const ArrivingPhone&) const = default;
};

// The arriving phones after a new list: those that were arriving and still are in a handshake
// state (with their first time), and those that were not in the previous list and are listed in
// a handshake state now. A phone that was listed before (in "device", say) and drops to
// "offline" is not arriving. Reading the same list twice changes nothing.
QList<ArrivingPhone> followArrivals(const QList<PhoneDevice>& previous,
                                    const QList<PhoneDevice>& listed,
                                    const QList<ArrivingPhone>& arriving,
                                    std::chrono::steady_clock::time_point now);

// When the listed phone stops being on its way in: the end of its grace; none when it is not
// arriving.
std::optional<std::chrono::steady_clock::time_point>
arrivalEnds(const PhoneDevice& listed, const QList<ArrivingPhone>& arriving,
            std::chrono::milliseconds grace = arrivalGrace);

struct ListingVerdict {
    enum class Kind {
        stage,   // show `stage`
        inspect, // read `phone`, the one phone in "device"
        choose,  // several phones in "device": the user chooses
        wait,    // a phone is on its way in: keep the stage and decide again by `until`
    };
    Kind kind = Kind::stage;
    AssistantStage stage = AssistantStage::noDevice;
    PhoneDevice phone;
    std::chrono::steady_clock::time_point until{};

    bool operator==(const ListingVerdict&) const = default;
};

struct ListingJudgement {
    ListingVerdict verdict;
    // What to remember for the next list.
    QList<ArrivingPhone> arriving;
};

// The rule for a whole list; the first that applies wins: two or more phones in "device" to
// choose from; one to inspect (the others are ignored); a phone asking its owner
// ("unauthorized", or "authorizing" past its grace) asks to allow; a phone "offline" past its
// grace (or one that was there and dropped) is an unstable connection; a phone still on its way
// in waits; any other phone is in a state that cannot be worked on; none is no phone.
ListingJudgement judgeListing(const QList<PhoneDevice>& previous, const QList<PhoneDevice>& listed,
                              const QList<ArrivingPhone>& arriving,
                              std::chrono::steady_clock::time_point now,
                              std::chrono::milliseconds grace = arrivalGrace);

// The stages whose card offers an action on the phones it names.
bool offersActionOnPhone(AssistantStage stage);

// Whether a new list takes away what such a card offers: one of `named` (the phone the card
// names, or the chooser's phones) has left the list or is no longer in "device". A phone that
// arrives changes nothing.
bool namedPhoneGone(const QList<PhoneDevice>& named, const QList<PhoneDevice>& listed);

// After an interrupted revoke, background detection looks for one phone only; the rest of the
// list is ignored. None: the wait is over, since a phone without a serial that has left the
// list can never be told from another phone when it comes back; the whole list decides then.
std::optional<ListingVerdict> judgeAwaitedPhone(const PhoneDevice& awaited,
                                                const QList<PhoneDevice>& listed,
                                                const QList<ArrivingPhone>& arriving,
                                                std::chrono::steady_clock::time_point now,
                                                std::chrono::milliseconds grace = arrivalGrace);
