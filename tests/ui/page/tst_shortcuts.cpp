/*
 * Table-driven checks of what a key does on an assistant stage: refresh, repair, quit, start,
 * press the focused control, or nothing. Each slot ending in _data declares typed columns and
 * streams rows into them; Qt Test then runs the slot of the same name once per row, which fetches
 * the values by column name and compares the function's answer with the expected column. The
 * decision functions get everything as arguments: stage, busy flag, open dialog, focus, time
 * shown. HeldKeys is the exception, as its answer depends on the events fed to it before, so its
 * rows are whole event sequences.
 */
#include "Shortcuts.h"
#include "UiTestPrinting.h"

#include <iterator>
#include <utility>

namespace {

// Holds only while failure is the last enumerator and the values run from 0 without gaps: failure
// is 15 here, which gives 16 stages. A stage appended after failure would not be counted, so this
// constant would have to name the new last one.
constexpr int stageCount = int(AssistantStage::failure) + 1;

// One key event (or the window losing the keyboard) for HeldKeys.
struct KeyStep {
    // clear stands for the window losing the keyboard; it concerns no single key, so its step
    // carries 0 for both key and time stamp.
    enum class Event { press, release, clear };
    Event event;
    int key;
    // Milliseconds, compared for equality between a release and the following press of the same
    // key. 0 means that the event came without a time stamp.
    quint64 timestamp;
    // Last and defaulted, so that a step without the platform's repeat flag can be written with
    // three values.
    bool autoRepeat = false;
};

} // namespace

// Lets lists of steps travel through a test column. The macro specializes a Qt template, so it has
// to stand at global scope, outside the unnamed namespace above, and before the first use of the
// type in a column.
Q_DECLARE_METATYPE(KeyStep)

class ShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    // Column names and types are a contract with returnKey(): QFETCH looks a column up by its name
    // at run time, so a renamed or retyped column still compiles and fails only when the test
    // runs.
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
        // Stops the build when a stage is added before failure without a row here. It compares
        // counts only, 16 rows with 16 stages, so a stage listed twice in place of another would
        // still pass.
        static_assert(std::size(table) == stageCount);
        for (const auto& [stage, action] : table)
            QTest::newRow(qPrintable(stageName(stage))) << stage << action;
    }
    // Each row is checked twice, first idle and then busy, with no dialog open. For ready that
    // means repair first and none second: a busy controller silences the page's Return on every
    // stage.
    void returnKey() {
        QFETCH(AssistantStage, stage);
        QFETCH(ShortcutAction, action);
        QCOMPARE(returnKeyAction(stage, false, false), action);
        QCOMPARE(returnKeyAction(stage, true, false), ShortcutAction::none);
    }

    // A new press of an activation key acts only on a stage the user has had time to see, and
    // on the result cards only once a screen reader has begun the result; a control that holds
    // the keyboard focus answers it instead of the stage, even while the controller is busy
    // (it is enabled, so a click would act too), in a dialog as well.
    void activationKeyPress_data() {
        // The rows below are streamed in exactly this column order. Three neighbouring columns are
        // bool, so swapping two of them at one end would go unnoticed by the type check and test
        // the wrong case.
        QTest::addColumn<ActivationKey>("key");
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("dialogOpen");
        QTest::addColumn<bool>("controlFocused");
        QTest::addColumn<int>("shownForMs");
        QTest::addColumn<ShortcutAction>("action");

        using S = AssistantStage;
        using A = ShortcutAction;
        using K = ActivationKey;
        // Named fields in column order, with the time as a plain int; activationKeyPress() turns
        // it into milliseconds.
        struct Row {
            const char* name;
            K key;
            S stage;
            bool busy;
            bool dialogOpen;
            bool controlFocused;
            int shownForMs;
            A action;
        };
        // The rows sit on both sides of two inclusive limits. A press needs the stage to have been
        // shown for 400 ms, so 399 gives none and 400 acts; on success and alreadyFixed the page
        // needs 1500 ms, so 1499 gives none. A negative time, as after a clock change, counts as
        // too short. Busy blocks the stage's own action (ready, busy, 3000 ms: none) but not a
        // focused control (checkingPhone, busy, 3000 ms: pressFocusedControl).
        const Row rows[] = {
            // Return on the page, no control focused.
            {"alreadyFixed just shown", K::returnKey, S::alreadyFixed, false, false, false, 0,
             A::none},
            {"alreadyFixed shown 400 ms", K::returnKey, S::alreadyFixed, false, false, false, 400,
             A::none},
            {"alreadyFixed shown 1499 ms", K::returnKey, S::alreadyFixed, false, false, false, 1499,
             A::none},
            {"alreadyFixed shown 1500 ms", K::returnKey, S::alreadyFixed, false, false, false, 1500,
             A::quitApplication},
            {"success shown 1499 ms", K::returnKey, S::success, false, false, false, 1499, A::none},
            {"success shown a while", K::returnKey, S::success, false, false, false, 5000,
             A::quitApplication},
            {"ready just shown", K::returnKey, S::ready, false, false, false, 120, A::none},
            {"ready shown 399 ms", K::returnKey, S::ready, false, false, false, 399, A::none},
            {"ready shown 400 ms", K::returnKey, S::ready, false, false, false, 400, A::repair},
            {"phoneConfirmationRequired shown a while", K::returnKey, S::phoneConfirmationRequired,
             false, false, false, 3000, A::refresh},
            {"ready shown a while, busy", K::returnKey, S::ready, true, false, false, 3000,
             A::none},
            {"noDevice shown a while", K::returnKey, S::noDevice, false, false, false, 3000,
             A::none},
            {"clock gone backwards", K::returnKey, S::ready, false, false, false, -5, A::none},
            {"ready, dialog open", K::returnKey, S::ready, false, true, false, 3000, A::none},
            // Space and a modified Return are no page shortcuts.
            {"Space, ready", K::space, S::ready, false, false, false, 3000, A::none},
            {"Space, success", K::space, S::success, false, false, false, 5000, A::none},
            {"Shift+Return, ready", K::modifiedReturnKey, S::ready, false, false, false, 3000,
             A::none},
            // A control focused in a dialog: the settle time holds, the result cards' does not.
            {"dialog control, ready shown 399 ms", K::space, S::ready, false, true, true, 399,
             A::none},
            {"dialog control, ready shown 400 ms", K::returnKey, S::ready, false, true, true, 400,
             A::pressFocusedControl},
            {"dialog control, success shown 400 ms", K::space, S::success, false, true, true, 400,
             A::pressFocusedControl},
            {"control, checkingPhone, busy", K::space, S::checkingPhone, true, false, true, 3000,
             A::pressFocusedControl},
            {"control, clock gone backwards", K::returnKey, S::ready, false, false, true, -5,
             A::none},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name) << row.key << row.stage << row.busy << row.dialogOpen
                                    << row.controlFocused << row.shownForMs << row.action;

        // A control of the card, by each key.
        const std::pair<K, const char*> keys[] = {
            {K::returnKey, "Return"}, {K::modifiedReturnKey, "Shift+Return"}, {K::space, "Space"}};
        // Three keys, each with four ordinary stages at two times and two result stages at four
        // times, make 3 × (8 + 8) = 48 rows. With a focused control all three keys must behave
        // alike, though on the bare page only the plain Return does anything.
        for (const auto& [key, keyName] : keys) {
            // failure and noDevice have no Return action of their own, so a press that acts there
            // can come only from the focused control.
            for (const S stage : {S::ready, S::appMissing, S::failure, S::noDevice}) {
                // The byte array needs a name of its own: the pointer taken from it is used in the
                // statements below, and would dangle if it came from a temporary.
                const QByteArray stageWord = stageName(stage).toUtf8();
                const char* name = stageWord.constData();
                QTest::addRow("%s, control, %s shown 399 ms", keyName, name)
                    << key << stage << false << false << true << 399 << A::none;
                QTest::addRow("%s, control, %s shown 400 ms", keyName, name)
                    << key << stage << false << false << true << 400 << A::pressFocusedControl;
            }
            // Outside a dialog, focus does not shorten the wait on the result cards: at 400 ms,
            // enough on the stages above, the press still gives none, and it acts from 1500 ms on.
            for (const S stage : {S::success, S::alreadyFixed}) {
                const QByteArray stageWord = stageName(stage).toUtf8();
                const char* name = stageWord.constData();
                for (const int shownFor : {399, 400, 1499})
                    QTest::addRow("%s, control, %s shown %d ms", keyName, name, shownFor)
                        << key << stage << false << false << true << shownFor << A::none;
                QTest::addRow("%s, control, %s shown 1500 ms", keyName, name)
                    << key << stage << false << false << true << 1500 << A::pressFocusedControl;
            }
        }
    }
    void activationKeyPress() {
        QFETCH(ActivationKey, key);
        QFETCH(AssistantStage, stage);
        QFETCH(bool, busy);
        QFETCH(bool, dialogOpen);
        QFETCH(bool, controlFocused);
        QFETCH(int, shownForMs);
        // QTEST fetches the named column and compares it with the first argument, so the expected
        // action needs no QFETCH here.
        QTEST(activationKeyPressAction(key, stage, busy, dialogOpen, controlFocused,
                                       std::chrono::milliseconds(shownForMs)),
              "action");
    }

    // Expected values are optional: an empty one marks a key that activates nothing. Every value
    // is cast to the exact column type, since a lone Qt::ShiftModifier or Qt::Key_Return is an
    // enumerator of another type and the row would be rejected at run time.
    void activationKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<std::optional<ActivationKey>>("activation");
        const std::optional<ActivationKey> none;
        const auto plain = Qt::KeyboardModifiers();
        QTest::newRow("Return") << int(Qt::Key_Return) << plain
                                << std::optional(ActivationKey::returnKey);
        // Qt reports the keypad's Enter with KeypadModifier set. That flag only says where the key
        // sits, so it must not turn the key into a modified Return; Ctrl together with it, as
        // below, does.
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << std::optional(ActivationKey::returnKey);
        QTest::newRow("Shift+Return")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << std::optional(ActivationKey::modifiedReturnKey);
        QTest::newRow("Ctrl+keypad Enter")
            << int(Qt::Key_Enter) << (Qt::ControlModifier | Qt::KeypadModifier)
            << std::optional(ActivationKey::modifiedReturnKey);
        QTest::newRow("Space") << int(Qt::Key_Space) << plain
                               << std::optional(ActivationKey::space);
        // Unlike Return, Space has no modified variant: with Shift it is still space.
        QTest::newRow("Shift+Space")
            << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << std::optional(ActivationKey::space);
        QTest::newRow("Tab") << int(Qt::Key_Tab) << plain << none;
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << none;
    }
    void activationKeys() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(std::optional<ActivationKey>, activation);
        QCOMPARE(activationKeyOf(key, modifiers), activation);
    }

    // A key's events as the window gets them, and which presses are new ones: every platform
    // flags some repeats; X11 may send a held key's repeat as a release and a press that share
    // its time stamp, unflagged, or (detectable auto-repeat) as presses alone.
    void heldKeys_data() {
        // steps is the event sequence; presses holds one word for each press step in it, "new" or
        // "repeat". Releases and clears add no word, so their effect shows only in the presses
        // that follow.
        QTest::addColumn<QList<KeyStep>>("steps");
        QTest::addColumn<QString>("presses");

        const int ret = Qt::Key_Return;
        const int space = Qt::Key_Space;
        using E = KeyStep::Event;
        QTest::newRow("two taps") << QList<KeyStep>{{E::press, ret, 100},
                                                    {E::release, ret, 150},
                                                    {E::press, ret, 300},
                                                    {E::release, ret, 350}}
                                  << "new new";
        QTest::newRow("flagged presses") << QList<KeyStep>{{E::press, ret, 100},
                                                           {E::press, ret, 600, true},
                                                           {E::press, ret, 630, true},
                                                           {E::release, ret, 700}}
                                         << "new repeat repeat";
        // A flagged release does not end the hold. Only the unflagged one at 700 does, which makes
        // the press at 900 new.
        QTest::newRow("flagged release and press pairs")
            << QList<KeyStep>{{E::press, ret, 100},       {E::release, ret, 600, true},
                              {E::press, ret, 600, true}, {E::release, ret, 630, true},
                              {E::press, ret, 630, true}, {E::release, ret, 700},
                              {E::press, ret, 900}}
            << "new repeat repeat new";
        // Without flags the equal time stamps decide: release 600 and press 600 are one repeat,
        // and so are the two at 630. The release at 700 has no press at 700 behind it, so the
        // press at 900 is new.
        QTest::newRow("unflagged pairs sharing a time stamp")
            << QList<KeyStep>{{E::press, ret, 100}, {E::release, ret, 600},
                              {E::press, ret, 600}, {E::release, ret, 630},
                              {E::press, ret, 630}, {E::release, ret, 700},
                              {E::press, ret, 900}}
            << "new repeat repeat new";
        // No release came between these presses, so the key still counts as down and the later
        // ones are repeats, flag or not.
        QTest::newRow("unflagged presses alone") << QList<KeyStep>{{E::press, ret, 100},
                                                                   {E::press, ret, 600},
                                                                   {E::press, ret, 630},
                                                                   {E::release, ret, 700}}
                                                 << "new repeat repeat";
        // The match is exact: 150 and 151 are already two separate taps, so a very quick second
        // tap is not lost.
        QTest::newRow("a press a millisecond after the release")
            << QList<KeyStep>{{E::press, ret, 100}, {E::release, ret, 150}, {E::press, ret, 151}}
            << "new new";
        // Two zeros are equal but prove nothing. If 0 were compared like a real time stamp, every
        // second tap would be taken for a repeat on a platform that sends none.
        QTest::newRow("no time stamps")
            << QList<KeyStep>{{E::press, ret, 0}, {E::release, ret, 0}, {E::press, ret, 0}}
            << "new new";
        // Each key by itself: another key's release pairs with no press of this one.
        QTest::newRow("two keys held")
            << QList<KeyStep>{{E::press, ret, 100},     {E::press, space, 200},
                              {E::release, ret, 600},   {E::press, ret, 600},
                              {E::release, space, 620}, {E::press, space, 620},
                              {E::release, ret, 630},   {E::release, space, 640},
                              {E::press, ret, 640}}
            << "new new repeat repeat new";
        // The window lost the keyboard while the key was down: its release went elsewhere.
        QTest::newRow("release lost with the window")
            << QList<KeyStep>{{E::press, ret, 100}, {E::clear, 0, 0}, {E::press, ret, 5000}}
            << "new new";
    }
    // Replays one row's steps in order and collects a word per press. In "two keys held" the last
    // Return press at 640 shares its time with the release of Space, but Return itself was
    // released at 630, so the word is "new"; a single last-release time kept for all keys would
    // give "repeat".
    void heldKeys() {
        QFETCH(QList<KeyStep>, steps);
        // Made anew for each row, so no key stays held from one row to the next, while within a
        // row the state builds up from step to step.
        HeldKeys keys;
        QStringList presses;
        for (const KeyStep& step : steps) {
            switch (step.event) {
            case KeyStep::Event::press:
                presses << (keys.press(step.key, step.timestamp, step.autoRepeat)
                                ? QStringLiteral("new")
                                : QStringLiteral("repeat"));
                break;
            case KeyStep::Event::release:
                keys.release(step.key, step.timestamp, step.autoRepeat);
                break;
            case KeyStep::Event::clear:
                // Forgets the keys that are down. Without it the press at 5000 in "release lost
                // with the window" would follow a press with no release between, and count as a
                // repeat.
                keys.clear();
                break;
            }
        }
        QTEST(presses.join(QLatin1Char(' ')), "presses");
    }

    void reloadKey_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<std::optional<AssistantErrorCode>>("failureCode");
        QTest::addColumn<ShortcutAction>("action");

        using S = AssistantStage;
        using A = ShortcutAction;
        const std::optional<AssistantErrorCode> noCode;
        // Stages where the reload key does nothing even when the controller is idle. These five,
        // the ten in the next loop and failure make up the 16 stages; the lists are kept by hand,
        // so a new stage has to be added to one of them.
        for (const S stage :
             {S::initializing, S::scanning, S::checkingPhone, S::fixing, S::revoking})
            QTest::newRow(qPrintable(stageName(stage))) << stage << noCode << A::none;
        for (const S stage : {S::noDevice, S::phoneConfirmationRequired, S::connectionUnstable,
                              S::unsupportedDeviceState, S::chooseDevice, S::appMissing,
                              S::appNeedsUpdate, S::ready, S::alreadyFixed, S::success})
            QTest::newRow(qPrintable(stageName(stage))) << stage << noCode << A::refresh;

        // The one failure code that leads to start; the codes in the loop below all lead to
        // refresh.
        QTest::newRow("failure adbUnavailable")
            << S::failure << std::optional(AssistantErrorCode::adbUnavailable) << A::start;
        // Counts through the codes as ints, which relies on adbServerFailed to unknown being
        // consecutive values. A code added between the two is covered without a change here and
        // expected to give refresh; one added outside them is not covered.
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
    // Like returnKey(), asks twice per row: idle must give the row's action, busy must give none,
    // whatever the failure code.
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
        // text is the hint as shown and words the phrase for the screen reader. Only the words
        // spell out a symbol: ⌘ becomes Command on a Mac, while the shown text keeps it.
        QTest::newRow("⌘R, Mac") << "⌘R" << true << "⌘R"
                                 << "快捷键 Command+R";
        // On other keyboards ⌘ becomes Ctrl+ in both forms, whereas ↵ is shown and spoken alike on
        // either kind.
        QTest::newRow("⌘R, Linux") << "⌘R" << false << "Ctrl+R"
                                   << "快捷键 Ctrl+R";
        QTest::newRow("↵, Mac") << "↵" << true << "↵"
                                << "快捷键 回车";
        QTest::newRow("↵, Linux") << "↵" << false << "↵"
                                  << "快捷键 回车";
        QTest::newRow("no hint") << "" << false << ""
                                 << "";
        // A hint with no special treatment passes through unchanged, and its words only gain the
        // prefix.
        QTest::newRow("another key") << "Esc" << false << "Esc"
                                     << "快捷键 Esc";
    }
    // The keyboard kind is passed in rather than taken from the running system, so both kinds are
    // checked on any machine.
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
        // Stages where at least one of the two keys acts on an idle page, since elsewhere none
        // behind a dialog would show nothing. Together they hold the five different pairs of
        // Return and reload actions, from repair with refresh to none with start.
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
            // The control case: it shows that the stage does act without a dialog, so the none in
            // the next two rows is the dialog's doing. Seven entries with three rows each make 21.
            QTest::addRow("%s, no dialog", row.name)
                << row.stage << row.code << false << false << row.returnAction << row.reloadAction;
            QTest::addRow("%s, dialog open", row.name)
                << row.stage << row.code << false << true << A::none << A::none;
            QTest::addRow("%s, dialog open, busy", row.name)
                << row.stage << row.code << true << true << A::none << A::none;
        }
    }
    // Puts the same situation to all three decision functions. Ten seconds is beyond both the 400
    // ms and the 1500 ms limit, so for a plain Return with no control focused,
    // activationKeyPressAction must agree with returnKeyAction. A failed check leaves the function
    // at once, and the later ones are then not run for that row.
    void keysRestBehindADialog() {
        QFETCH(AssistantStage, stage);
        QFETCH(std::optional<AssistantErrorCode>, failureCode);
        QFETCH(bool, busy);
        QFETCH(bool, dialogOpen);
        QTEST(returnKeyAction(stage, busy, dialogOpen), "returnAction");
        // A press long after the stage appeared: only the dialog holds the stage's action back.
        QTEST(activationKeyPressAction(ActivationKey::returnKey, stage, busy, dialogOpen, false,
                                       std::chrono::seconds(10)),
              "returnAction");
        // The dialog's focused control answers the key.
        if (dialogOpen)
            QCOMPARE(activationKeyPressAction(ActivationKey::returnKey, stage, busy, dialogOpen,
                                              true, std::chrono::seconds(10)),
                     ShortcutAction::pressFocusedControl);
        // The reload key has no focused control to fall back on, so behind a dialog it gives none
        // in each of these rows.
        QTEST(reloadKeyAction(stage, failureCode, busy, dialogOpen), "reloadAction");
    }
};

// Starts a QCoreApplication without any GUI, so the tests need no display; keys, modifiers and
// times are passed as plain values, not as window events. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and moc's code needs the full class.
QTEST_GUILESS_MAIN(ShortcutsTest)
#include "tst_shortcuts.moc"
