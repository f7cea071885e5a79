#pragma once

#include "AssistantVocabulary.h"

#include <QString>
#include <chrono>
#include <optional>

// What a key press asks of the controller (or of the application).
// pressFocusedControl: the control that holds the keyboard focus answers, as it answers Space.
enum class ShortcutAction { none, repair, quitApplication, refresh, start, pressFocusedControl };

// Return and keypad Enter: the primary action of the stage's card. The page's keys rest while
// the controller is busy, and while a dialog is open: the dialog holds the keyboard, and its
// own keys (its focused button, Escape) are the only ones that act.
ShortcutAction returnKeyAction(AssistantStage stage, bool busy, bool dialogOpen);

// A stage shown for less than this ignores Return: the press was meant for what was on screen
// before (background detection may change the stage just as the user presses the key).
inline constexpr std::chrono::milliseconds returnKeySettleTime{400};

// What one press of Return does on the page: the focused control's own action while a control
// holds the keyboard focus (a Return that repairs or quits while another button has the focus
// would surprise anyone), else the stage's action. Neither while the stage has been on screen
// for less than returnKeySettleTime, nor behind a dialog (the dialog's focused button answers
// by itself). Auto-repeats of a held key never reach it: one action per press.
ShortcutAction returnKeyPressAction(AssistantStage stage, bool busy, bool dialogOpen,
                                    bool controlFocused, std::chrono::milliseconds stageShownFor);

// ⌘R and Ctrl+R: detect again, or prepare the phone connection component again when that is
// what failed. Resting like Return while busy or behind a dialog.
ShortcutAction reloadKeyAction(AssistantStage stage, std::optional<AssistantErrorCode> failureCode,
                               bool busy, bool dialogOpen);

// The keyboards that name the page's keys differently.
enum class KeyboardKind { mac, other };

// The keyboard of the platform the program was built for.
KeyboardKind thisKeyboard();

// A key hint as the cards give it ("⌘R", "↵"), as the keyboard names it: off the Mac the
// re-detect key is "Ctrl+R". Other hints stay as they are.
QString keyHintText(const QString& hint, KeyboardKind keyboard);

// What a screen reader says for a key hint: words, not a key's symbol ("快捷键 Ctrl+R",
// "快捷键 回车"); "" for no hint.
QString keyHintWords(const QString& hint, KeyboardKind keyboard);

// "none", "repair", "quitApplication", "refresh", "start", "pressFocusedControl".
QString shortcutActionName(ShortcutAction action);
