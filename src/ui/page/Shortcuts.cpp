#include "Shortcuts.h"

#include <QtGlobal>

namespace {

// No shortcut acts while an operation runs (nothing is queued behind it), nor behind a modal
// dialog: a key meant for the dialog must not act on the page the user cannot see.
bool pageKeysRest(bool busy, bool dialogOpen) {
    return busy || dialogOpen;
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

ShortcutAction returnKeyPressAction(AssistantStage stage, bool busy, bool dialogOpen,
                                    bool controlFocused, std::chrono::milliseconds stageShownFor) {
    if (dialogOpen || stageShownFor < returnKeySettleTime)
        return ShortcutAction::none;
    // A focused control is enabled, so it may act while the controller is busy, as with Space.
    if (controlFocused)
        return ShortcutAction::pressFocusedControl;
    return returnKeyAction(stage, busy, dialogOpen);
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
