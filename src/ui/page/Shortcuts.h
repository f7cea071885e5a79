#pragma once

#include "AssistantVocabulary.h"

#include <QHash>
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

// A stage shown for less than this ignores the activation keys: the press was meant for what
// was on screen before (background detection may change the stage just as the user presses).
inline constexpr std::chrono::milliseconds returnKeySettleTime{400};
// A card whose main action closes the window ("完成并退出") ignores the activation keys for this
// long, so that a screen reader has begun the result before a key can end the program.
inline constexpr std::chrono::milliseconds resultSettleTime{1500};

// The keys that press the focused control. Return stands for keypad Enter too; a Return with
// a modifier (other than the keypad's) presses the focused control but is no page shortcut.
enum class ActivationKey { returnKey, modifiedReturnKey, space };

// Which activation key a key event is, if any.
std::optional<ActivationKey> activationKeyOf(int key, Qt::KeyboardModifiers modifiers);

// What a new press of an activation key does on the page (a held key's repeats never come
// here): the focused control's own action while a control holds the keyboard focus (a Return
// that repairs or quits while another button has the focus would surprise anyone), else
// Return's stage action. Nothing while the stage has been on screen for less than
// returnKeySettleTime, in a dialog too, nor on the result cards for less than
// resultSettleTime; behind a dialog Return has no stage action.
ShortcutAction activationKeyPressAction(ActivationKey key, AssistantStage stage, bool busy,
                                        bool dialogOpen, bool controlFocused,
                                        std::chrono::milliseconds stageShownFor);

// Tells a key's new presses from the repeats of a key held down. Qt flags a repeat on some
// platforms only: X11 may deliver one as a release and a press with the release's time stamp,
// unflagged. Time stamps are those of the key events (milliseconds).
class HeldKeys {
public:
    // True when the press begins a new press of `key`, false for a repeat of a held one.
    bool press(int key, quint64 timestamp, bool autoRepeat);
    void release(int key, quint64 timestamp, bool autoRepeat);
    // The window lost the keyboard: the releases go elsewhere.
    void clear();

private:
    struct KeyState {
        bool down = false;
        std::optional<quint64> releasedAt;
    };
    QHash<int, KeyState> m_keys;
};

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
