#pragma once

#include "AssistantVocabulary.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

// What the page says by itself, beyond what a card's header reads: when a new card is worth
// announcing, what a finished operation leaves on the card that follows it, and the words for the
// phones a card or dialog is about.

// A progress card is announced only when it still shows this long after it appeared: one that a
// quicker answer replaces would be stale news by the time it is heard.
inline constexpr std::chrono::milliseconds progressNewsDelay{500};

// How long after the card of `stage` appears it is announced, if it still shows then: the
// progress cards (initializing, scanning, checkingPhone, fixing, revoking) wait
// progressNewsDelay; every other card, among them each card that ends an operation, is
// announced at once.
std::chrono::milliseconds stageNewsDelay(AssistantStage stage);

// The notice that the card of `to` shows after the stage went from `from` to `to`, until the
// next stage change: "已撤销修复能力" on the ready card that follows a revoke (which moves from
// revoking to ready only once it has read the permission back); none otherwise.
std::optional<QString> stageChangeNotice(AssistantStage from, AssistantStage to);

// The chooser's phones after its header, each read as its row reads ("Xiaomi 14 尾号 5057"):
// "共 2 台手机：Xiaomi 14 尾号 5057、OnePlus 13 尾号 0853". Empty without phones.
QString chooserPhonesWords(const QStringList& rowWords);

// The revoke confirmation's description: its message, then the phone it acts on as the device
// row reads it ("设备：Xiaomi 14 尾号 2C4D"); the message alone when no phone is named.
QString revokeConfirmationWords(const QString& message, const QString& phoneName,
                                const QString& maskedSerial);
