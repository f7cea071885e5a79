#include "AssistantVocabulary.h"

#include <QTest>

class AssistantVocabularyTest : public QObject {
    Q_OBJECT
private slots:
    void stageStep_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<AssistantFlowStep>("step");
        // Every stage, by index: the flow places stages by declaration order.
        const AssistantFlowStep expected[] = {
            AssistantFlowStep::connect, AssistantFlowStep::connect, AssistantFlowStep::connect,
            AssistantFlowStep::connect, AssistantFlowStep::connect, AssistantFlowStep::connect,
            AssistantFlowStep::connect, AssistantFlowStep::check,   AssistantFlowStep::check,
            AssistantFlowStep::check,   AssistantFlowStep::check,   AssistantFlowStep::finish,
            AssistantFlowStep::finish,  AssistantFlowStep::finish,  AssistantFlowStep::finish,
            AssistantFlowStep::finish,
        };
        for (int i = 0; i < 16; ++i)
            QTest::newRow(qPrintable(stageName(AssistantStage(i)))) << i << expected[i];
    }
    void stageStep() {
        QFETCH(int, stage);
        QFETCH(AssistantFlowStep, step);
        QCOMPARE(::stageStep(AssistantStage(stage)), step);
    }

    void declarationOrder() {
        QCOMPARE(int(AssistantStage::ready), 10);
        QCOMPARE(int(AssistantStage::failure), 15);
        QCOMPARE(int(AssistantErrorCode::verificationFailed), 6);
        QCOMPARE(int(AssistantErrorCode::unknown), 8);
        QCOMPARE(int(PhoneBrand::oppo), 1);
        QCOMPARE(int(ZorvanTone::red), 4);
        QCOMPARE(int(ZorvanStatus::running), 4);
    }

    void logValueNames() {
        QCOMPARE(permissionStatusName(PermissionStatus::granted), QStringLiteral("granted"));
        QCOMPARE(permissionStatusName(PermissionStatus::denied), QStringLiteral("denied"));
        QCOMPARE(permissionStatusName(PermissionStatus::unknown), QStringLiteral("unknown"));
    }
};

QTEST_GUILESS_MAIN(AssistantVocabularyTest)
#include "tst_assistant_vocabulary.moc"
