#pragma once

#include "AssistantVocabulary.h"

#include <QString>
#include <optional>

// What a key press asks of the controller (or of the application).
enum class ShortcutAction { none, repair, quitApplication, refresh, start };

// Return and keypad Enter: the primary action of the stage's card.
ShortcutAction returnKeyAction(AssistantStage stage, bool busy);

// ⌘R and Ctrl+R: detect again, or prepare the phone connection component again when that is
// what failed.
ShortcutAction reloadKeyAction(AssistantStage stage, std::optional<AssistantErrorCode> failureCode,
                               bool busy);

// "none", "repair", "quitApplication", "refresh", "start".
QString shortcutActionName(ShortcutAction action);
