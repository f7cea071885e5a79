#include "Shortcuts.h"

#include <QtGlobal>

namespace {

// No shortcut acts while an operation runs (nothing is queued behind it), nor behind a modal
// dialog: a key meant for the dialog must not act on the page the user cannot see.
bool pageKeysRest(bool busy, bool dialogOpen) {
    return busy || dialogOpen;
}

// The cards whose main action ends the program.
bool showsResult(AssistantStage stage) {
    return stage == AssistantStage::success || stage == AssistantStage::alreadyFixed;
}

const QString reloadHint = QStringLiteral("⌘R");
const QString returnHint = QStringLiteral("↵");

} // namespace

ShortcutAction returnKeyAction(AssistantStage stage, bool busy, bool dialogOpen) {
    if (pageKeysRest(busy, dialogOpen))
        return ShortcutAction::none;
    switch (stage) {
    case AssistantStage::ready:
        return ShortcutAction::repair;
    case AssistantStage::success:
    case AssistantStage::alreadyFixed:
        return ShortcutAction::quitApplication;
    case AssistantStage::phoneConfirmationRequired:
    case AssistantStage::appMissing:
    case AssistantStage::appNeedsUpdate:
        return ShortcutAction::refresh;
    default:
        return ShortcutAction::none;
    }
}

std::optional<ActivationKey> activationKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier
                   ? ActivationKey::returnKey
                   : ActivationKey::modifiedReturnKey;
    case Qt::Key_Space:
        return ActivationKey::space;
    default:
        return std::nullopt;
    }
}

ShortcutAction activationKeyPressAction(ActivationKey key, AssistantStage stage, bool busy,
                                        bool dialogOpen, bool controlFocused,
                                        std::chrono::milliseconds stageShownFor) {
    if (stageShownFor < returnKeySettleTime)
        return ShortcutAction::none;
    // The result card's own controls and Return; a dialog over it keeps to the settle time.
    if (!dialogOpen && showsResult(stage) && stageShownFor < resultSettleTime)
        return ShortcutAction::none;
    // A focused control is enabled, so it may act while the controller is busy, as a click.
    if (controlFocused)
        return ShortcutAction::pressFocusedControl;
    if (key != ActivationKey::returnKey)
        return ShortcutAction::none;
    return returnKeyAction(stage, busy, dialogOpen);
}

bool HeldKeys::press(int key, quint64 timestamp, bool autoRepeat) {
    KeyState& state = m_keys[key];
    // Time stamp 0: an event made without one, which pairs with nothing.
    const bool repeat =
        autoRepeat || state.down || (timestamp != 0 && state.releasedAt == timestamp);
    state.down = true;
    state.releasedAt.reset();
    return !repeat;
}

void HeldKeys::release(int key, quint64 timestamp, bool autoRepeat) {
    // A flagged release is half of a repeat: the key stays down.
    if (autoRepeat)
        return;
    m_keys[key] = {false, timestamp};
}

void HeldKeys::clear() {
    m_keys.clear();
}

ShortcutAction reloadKeyAction(AssistantStage stage, std::optional<AssistantErrorCode> failureCode,
                               bool busy, bool dialogOpen) {
    if (pageKeysRest(busy, dialogOpen))
        return ShortcutAction::none;
    switch (stage) {
    case AssistantStage::initializing:
    case AssistantStage::scanning:
    case AssistantStage::checkingPhone:
    case AssistantStage::fixing:
    case AssistantStage::revoking:
        return ShortcutAction::none;
    case AssistantStage::failure:
        return failureCode == AssistantErrorCode::adbUnavailable ? ShortcutAction::start
                                                                 : ShortcutAction::refresh;
    default:
        return ShortcutAction::refresh;
    }
}

KeyboardKind thisKeyboard() {
#ifdef Q_OS_MACOS
    return KeyboardKind::mac;
#else
    return KeyboardKind::other;
#endif
}

QString keyHintText(const QString& hint, KeyboardKind keyboard) {
    if (hint == reloadHint && keyboard != KeyboardKind::mac)
        return QStringLiteral("Ctrl+R");
    return hint;
}

QString keyHintWords(const QString& hint, KeyboardKind keyboard) {
    if (hint.isEmpty())
        return {};
    // Screen readers read "⌘" and "↵" as symbols, or not at all.
    if (hint == returnHint)
        return QStringLiteral("快捷键 回车");
    if (hint == reloadHint && keyboard == KeyboardKind::mac)
        return QStringLiteral("快捷键 Command+R");
    return QStringLiteral("快捷键 ") + keyHintText(hint, keyboard);
}

QString shortcutActionName(ShortcutAction action) {
    static const char* const names[] = {"none",    "repair", "quitApplication",
                                        "refresh", "start",  "pressFocusedControl"};
    return QString::fromLatin1(names[static_cast<int>(action)]);
}
