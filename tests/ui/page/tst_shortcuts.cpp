#include "Shortcuts.h"
#include "UiTestPrinting.h"

#include <iterator>
#include <utility>

namespace {

constexpr int stageCount = int(AssistantStage::failure) + 1;

} // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    void returnKey_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<ShortcutAction>("action");

        using S = AssistantStage;
        using A = ShortcutAction;
        const std::pair<S, A> table[] = {
            {S::initializing, A::none},
            {S::scanning, A::none},
            {S::noDevice, A::none},
            {S::phoneConfirmationRequired, A::refresh},
            {S::connectionUnstable, A::none},
            {S::unsupportedDeviceState, A::none},
            {S::chooseDevice, A::none},
            {S::checkingPhone, A::none},
            {S::appMissing, A::refresh},
            {S::appNeedsUpdate, A::refresh},
            {S::ready, A::repair},
            {S::alreadyFixed, A::quitApplication},
            {S::fixing, A::none},
            {S::success, A::quitApplication},
            {S::revoking, A::none},
            {S::failure, A::none},
        };
        static_assert(std::size(table) == stageCount);
        for (const auto& [stage, action] : table)
            QTest::newRow(qPrintable(stageName(stage))) << stage << action;
    }
    void returnKey() {
        QFETCH(AssistantStage, stage);
        QFETCH(ShortcutAction, action);
        QCOMPARE(returnKeyAction(stage, false, false), action);
        QCOMPARE(returnKeyAction(stage, true, false), ShortcutAction::none);
    }

    // One press of Return acts only on a stage the user has had time to see; a control that
    // holds the keyboard focus answers it instead of the stage, even while the controller is
    // busy (it is enabled, so Space would act too).
    void returnKeyPress_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("controlFocused");
        QTest::addColumn<int>("shownForMs");
        QTest::addColumn<ShortcutAction>("action");

        using S = AssistantStage;
        using A = ShortcutAction;
        QTest::newRow("alreadyFixed just shown")
            << S::alreadyFixed << false << false << 0 << A::none;
        QTest::newRow("alreadyFixed shown 399 ms")
            << S::alreadyFixed << false << false << 399 << A::none;
        QTest::newRow("alreadyFixed shown 400 ms")
            << S::alreadyFixed << false << false << 400 << A::quitApplication;
        QTest::newRow("success shown a while")
            << S::success << false << false << 5000 << A::quitApplication;
        QTest::newRow("ready just shown") << S::ready << false << false << 120 << A::none;
        QTest::newRow("ready shown 400 ms") << S::ready << false << false << 400 << A::repair;
        QTest::newRow("phoneConfirmationRequired shown a while")
            << S::phoneConfirmationRequired << false << false << 3000 << A::refresh;
        QTest::newRow("ready shown a while, busy") << S::ready << true << false << 3000 << A::none;
        QTest::newRow("noDevice shown a while") << S::noDevice << false << false << 3000 << A::none;
        QTest::newRow("clock gone backwards") << S::ready << false << false << -5 << A::none;

        const A focused = A::pressFocusedControl;
        for (const S stage :
             {S::ready, S::success, S::alreadyFixed, S::appMissing, S::failure, S::noDevice}) {
            QTest::addRow("%s, control focused", qPrintable(stageName(stage)))
                << stage << false << true << 3000 << focused;
            QTest::addRow("%s, control focused, just shown", qPrintable(stageName(stage)))
                << stage << false << true << 399 << A::none;
        }
        QTest::newRow("checkingPhone, busy, control focused")
            << S::checkingPhone << true << true << 3000 << focused;
        QTest::newRow("control focused, clock gone backwards")
            << S::ready << false << true << -5 << A::none;
    }
    void returnKeyPress() {
        QFETCH(AssistantStage, stage);
        QFETCH(bool, busy);
        QFETCH(bool, controlFocused);
        QFETCH(int, shownForMs);
        QTEST(returnKeyPressAction(stage, busy, false, controlFocused,
                                   std::chrono::milliseconds(shownForMs)),
              "action");
    }

    void reloadKey_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<std::optional<AssistantErrorCode>>("failureCode");
        QTest::addColumn<ShortcutAction>("action");

        using S = AssistantStage;
        using A = ShortcutAction;
        const std::optional<AssistantErrorCode> noCode;
        for (const S stage :
             {S::initializing, S::scanning, S::checkingPhone, S::fixing, S::revoking})
            QTest::newRow(qPrintable(stageName(stage))) << stage << noCode << A::none;
        for (const S stage : {S::noDevice, S::phoneConfirmationRequired, S::connectionUnstable,
                              S::unsupportedDeviceState, S::chooseDevice, S::appMissing,
                              S::appNeedsUpdate, S::ready, S::alreadyFixed, S::success})
            QTest::newRow(qPrintable(stageName(stage))) << stage << noCode << A::refresh;

        QTest::newRow("failure adbUnavailable")
            << S::failure << std::optional(AssistantErrorCode::adbUnavailable) << A::start;
        for (int code = int(AssistantErrorCode::adbServerFailed);
             code <= int(AssistantErrorCode::unknown); ++code) {
            const auto errorCode = AssistantErrorCode(code);
            QTest::addRow("failure %s", qPrintable(errorCodeName(errorCode)))
                << S::failure << std::optional(errorCode) << A::refresh;
        }
        QTest::newRow("failure without a record") << S::failure << noCode << A::refresh;
        // A stale code outside the failure stage changes nothing.
        QTest::newRow("ready with an old adbUnavailable code")
            << S::ready << std::optional(AssistantErrorCode::adbUnavailable) << A::refresh;
    }
    void reloadKey() {
        QFETCH(AssistantStage, stage);
        QFETCH(std::optional<AssistantErrorCode>, failureCode);
        QFETCH(ShortcutAction, action);
        QCOMPARE(reloadKeyAction(stage, failureCode, false, false), action);
        QCOMPARE(reloadKeyAction(stage, failureCode, true, false), ShortcutAction::none);
    }

    // The re-detect hint names the key of the keyboard at hand; a screen reader hears words.
    void keyHints_data() {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("mac");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("⌘R, Mac") << "⌘R" << true << "⌘R"
                                 << "快捷键 Command+R";
        QTest::newRow("⌘R, Linux") << "⌘R" << false << "Ctrl+R"
                                   << "快捷键 Ctrl+R";
        QTest::newRow("↵, Mac") << "↵" << true << "↵"
                                << "快捷键 回车";
        QTest::newRow("↵, Linux") << "↵" << false << "↵"
                                  << "快捷键 回车";
        QTest::newRow("no hint") << "" << false << ""
                                 << "";
        QTest::newRow("another key") << "Esc" << false << "Esc"
                                     << "快捷键 Esc";
    }
    void keyHints() {
        QFETCH(QString, hint);
        QFETCH(bool, mac);
        const KeyboardKind keyboard = mac ? KeyboardKind::mac : KeyboardKind::other;
        QTEST(keyHintText(hint, keyboard), "text");
        QTEST(keyHintWords(hint, keyboard), "words");
    }

    // Behind an open dialog the page's keys do nothing, in every stage where they act
    // otherwise; the dialog's own keys are the only ones that count.
    void keysRestBehindADialog_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<std::optional<AssistantErrorCode>>("failureCode");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("dialogOpen");
        QTest::addColumn<ShortcutAction>("returnAction");
        QTest::addColumn<ShortcutAction>("reloadAction");

        using S = AssistantStage;
        using A = ShortcutAction;
        const std::optional<AssistantErrorCode> noCode;
        const std::optional adbUnavailable = AssistantErrorCode::adbUnavailable;
        struct Row {
            const char* name;
            S stage;
            std::optional<AssistantErrorCode> code;
            A returnAction;
            A reloadAction;
        };
        const Row acting[] = {
            {"ready", S::ready, noCode, A::repair, A::refresh},
            {"alreadyFixed", S::alreadyFixed, noCode, A::quitApplication, A::refresh},
            {"success", S::success, noCode, A::quitApplication, A::refresh},
            {"phoneConfirmationRequired", S::phoneConfirmationRequired, noCode, A::refresh,
             A::refresh},
            {"appMissing", S::appMissing, noCode, A::refresh, A::refresh},
            {"noDevice", S::noDevice, noCode, A::none, A::refresh},
            {"failure adbUnavailable", S::failure, adbUnavailable, A::none, A::start},
        };
        for (const Row& row : acting) {
            QTest::addRow("%s, no dialog", row.name)
                << row.stage << row.code << false << false << row.returnAction << row.reloadAction;
            QTest::addRow("%s, dialog open", row.name)
                << row.stage << row.code << false << true << A::none << A::none;
            QTest::addRow("%s, dialog open, busy", row.name)
                << row.stage << row.code << true << true << A::none << A::none;
        }
    }
    void keysRestBehindADialog() {
        QFETCH(AssistantStage, stage);
        QFETCH(std::optional<AssistantErrorCode>, failureCode);
        QFETCH(bool, busy);
        QFETCH(bool, dialogOpen);
        QTEST(returnKeyAction(stage, busy, dialogOpen), "returnAction");
        // A press long after the stage appeared: only the dialog holds it back, also for a
        // focused control of the page (the dialog's own control answers by itself).
        QTEST(returnKeyPressAction(stage, busy, dialogOpen, false, std::chrono::seconds(10)),
              "returnAction");
        if (dialogOpen)
            QCOMPARE(returnKeyPressAction(stage, busy, dialogOpen, true, std::chrono::seconds(10)),
                     ShortcutAction::none);
        QTEST(reloadKeyAction(stage, failureCode, busy, dialogOpen), "reloadAction");
    }
};

QTEST_GUILESS_MAIN(ShortcutsTest)
#include "tst_shortcuts.moc"
