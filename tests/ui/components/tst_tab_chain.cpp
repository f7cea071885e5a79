// The order Tab follows on a card whose main action comes before the texts above it.

#include "TabChain.h"

#include <QTest>

class TabChainTest : public QObject {
    Q_OBJECT
private slots:
    // The chain starts at the main action; true marks a stop inside the card.
    void mainActionFirst_data() {
        QTest::addColumn<QList<bool>>("insideCard");
        QTest::addColumn<QList<int>>("order");
        // Main action, secondary button, the flow panel's link, the top bar's button, then the
        // card's two steps above the main action.
        QTest::newRow("steps above the main action move behind it")
            << QList<bool>{true, true, false, false, true, true} << QList<int>{0, 4, 5, 1, 2, 3};
        QTest::newRow("nothing above the main action")
            << QList<bool>{true, true, false, false} << QList<int>{0, 1, 2, 3};
        QTest::newRow("only the stops just before it: a card stop after the window's")
            << QList<bool>{true, false, true, false, true} << QList<int>{0, 4, 1, 2, 3};
        QTest::newRow("the main action alone") << QList<bool>{true} << QList<int>{0};
        QTest::newRow("nothing but the card: the order stays")
            << QList<bool>{true, true, true} << QList<int>{0, 1, 2};
        QTest::newRow("no chain") << QList<bool>{} << QList<int>{};
    }
    void mainActionFirst() {
        QFETCH(QList<bool>, insideCard);
        QTEST(mainActionFirstOrder(insideCard), "order");
    }

    void steps_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("target");
        // Chain indices in the order of the first row above: 0, 4, 5, 1, 2, 3.
        QTest::newRow("main action to the first step") << 0 << true << 4;
        QTest::newRow("last step to the secondary button") << 5 << true << 1;
        QTest::newRow("the top bar's button to the main action") << 3 << true << 0;
        QTest::newRow("back from the main action to the top bar") << 0 << false << 3;
        QTest::newRow("back from the secondary button to the last step") << 1 << false << 5;
        QTest::newRow("back from the first step to the main action") << 4 << false << 0;
        QTest::newRow("not in the chain") << 9 << true << -1;
    }
    void steps() {
        QFETCH(int, current);
        QFETCH(bool, forward);
        QTEST(tabStepIn({0, 4, 5, 1, 2, 3}, current, forward), "target");
    }
};

QTEST_MAIN(TabChainTest)
#include "tst_tab_chain.moc"
