#pragma once

// Readable QCOMPARE output for the view helpers' enumerations.
#include "AssistantVocabulary.h"
#include "DevicePill.h"
#include "Shortcuts.h"
#include "StageCards.h"

#include <QTest>

inline char* toString(AssistantStage value) {
    return QTest::toString(stageName(value));
}
inline char* toString(AssistantFlowStep value) {
    return QTest::toString(flowStepName(value));
}
inline char* toString(ZorvanStatus value) {
    return QTest::toString(statusName(value));
}
inline char* toString(ZorvanTone value) {
    return QTest::toString(toneName(value));
}
inline char* toString(PhoneBrand value) {
    return QTest::toString(phoneBrandName(value));
}
inline char* toString(ShortcutAction value) {
    return QTest::toString(shortcutActionName(value));
}
inline char* toString(CardKind value) {
    return QTest::toString(cardComponentName(value));
}
inline char* toString(DevicePillIndicator value) {
    return QTest::toString(devicePillIndicatorName(value));
}
