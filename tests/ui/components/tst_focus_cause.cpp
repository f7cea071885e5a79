#include "FocusCause.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<FocusCause>)

class FocusCauseTest : public QObject {
    Q_OBJECT
private slots:
    void causeOfAnEvent_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("reason");
        QTest::addColumn<std::optional<FocusCause>>("cause");
        const std::optional<FocusCause> keyboard = FocusCause::keyboard;
        const std::optional<FocusCause> pointer = FocusCause::pointer;
        const std::optional<FocusCause> program = FocusCause::program;
        QTest::newRow("Tab") << int(QEvent::FocusIn) << int(Qt::TabFocusReason) << keyboard;
        QTest::newRow("Shift+Tab")
            << int(QEvent::FocusIn) << int(Qt::BacktabFocusReason) << keyboard;
        QTest::newRow("a shortcut")
            << int(QEvent::FocusIn) << int(Qt::ShortcutFocusReason) << keyboard;
        QTest::newRow("a click") << int(QEvent::FocusIn) << int(Qt::MouseFocusReason) << pointer;
        QTest::newRow("the program")
            << int(QEvent::FocusIn) << int(Qt::OtherFocusReason) << program;
        QTest::newRow("the window activated")
            << int(QEvent::FocusIn) << int(Qt::ActiveWindowFocusReason) << program;
        QTest::newRow("a dialog") << int(QEvent::FocusIn) << int(Qt::PopupFocusReason) << program;
        for (const QEvent::Type press : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                                         QEvent::TouchBegin, QEvent::TabletPress})
            QTest::addRow("press %d", int(press))
                << int(press) << int(Qt::OtherFocusReason) << pointer;
        // The focus leaving, a key, the pointer only moving: nothing.
        QTest::newRow("focus out")
            << int(QEvent::FocusOut) << int(Qt::TabFocusReason) << std::optional<FocusCause>();
        QTest::newRow("key press")
            << int(QEvent::KeyPress) << int(Qt::OtherFocusReason) << std::optional<FocusCause>();
        QTest::newRow("mouse move")
            << int(QEvent::MouseMove) << int(Qt::OtherFocusReason) << std::optional<FocusCause>();
    }
    void causeOfAnEvent() {
        QFETCH(int, type);
        QFETCH(int, reason);
        QFETCH(std::optional<FocusCause>, cause);
        QVERIFY(focusCauseOf(QEvent::Type(type), Qt::FocusReason(reason)) == cause);
    }

    // The ring shows from a keyboard move until a pointer press; the program's focus keeps it.
    void ringAfterACause_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<FocusCause>("cause");
        QTest::addColumn<bool>("after");
        for (const bool before : {false, true}) {
            QTest::addRow("keyboard, was %d", before) << before << FocusCause::keyboard << true;
            QTest::addRow("pointer, was %d", before) << before << FocusCause::pointer << false;
            QTest::addRow("program, was %d", before) << before << FocusCause::program << before;
        }
    }
    void ringAfterACause() {
        QFETCH(bool, before);
        QFETCH(FocusCause, cause);
        QTEST(focusRingShownAfter(before, cause), "after");
    }
};

QTEST_APPLESS_MAIN(FocusCauseTest)
#include "tst_focus_cause.moc"
