/*
 * Checks how flowProgressFor turns a stage, the stage before a failure, an app status and an error
 * code into a current step plus a status and a detail for the steps connect, check and finish.
 * Three table-driven tests share the steps array, which fixes the order in which results are
 * collected and expected lists are written. flowProgress covers the whole result, lostConnection
 * the effect of the error code, and labels the text that flowStepAccessibleLabel builds from a
 * progress and a step.
 */
#include "FlowProgress.h"
#include "UiTestPrinting.h"

#include <QStringList>

namespace {

// Builds the status of an installed app. Passing std::nullopt gives an app whose version name is
// unknown although its version code is set.
std::optional<AppStatus> appWithVersion(std::optional<QString> versionName) {
    AppStatus status;
    status.installed = true;
    status.versionName = std::move(versionName);
    status.versionCode = 1300;
    return status;
}

// The order matters: position 0, 1 and 2 of the expected lists below belong to connect, check and
// finish.
constexpr std::array<AssistantFlowStep, 3> steps{
    AssistantFlowStep::connect, AssistantFlowStep::check, AssistantFlowStep::finish};

} // namespace

class FlowProgressTest : public QObject {
    Q_OBJECT
private slots:
    // Each row lists three statuses and three details in the order of steps. An empty detail means
    // that the step shows no extra text.
    void flowProgress_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<std::optional<AssistantStage>>("stageBeforeFailure");
        QTest::addColumn<std::optional<AppStatus>>("appStatus");
        QTest::addColumn<AssistantFlowStep>("currentStep");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("details");

        using S = AssistantStage;
        using F = AssistantFlowStep;
        const std::optional<S> none;
        const std::optional<AppStatus> noApp;
        const auto app = appWithVersion(QStringLiteral("4.6.0"));

        QTest::newRow("initializing")
            << S::initializing << none << noApp << F::connect
            << QStringList{"running", "pending", "pending"} << QStringList{"", "", ""};
        QTest::newRow("scanning") << S::scanning << none << noApp << F::connect
                                  << QStringList{"running", "pending", "pending"}
                                  << QStringList{"", "", ""};
        QTest::newRow("noDevice") << S::noDevice << none << noApp << F::connect
                                  << QStringList{"current", "pending", "pending"}
                                  << QStringList{"", "", ""};
        // A phone waiting for confirmation during a repair keeps its status, but the flow
        // is back at the connect step.
        QTest::newRow("phoneConfirmationRequired with a known phone")
            << S::phoneConfirmationRequired << none << app << F::connect
            << QStringList{"current", "pending", "pending"} << QStringList{"", "", ""};
        QTest::newRow("chooseDevice")
            << S::chooseDevice << none << noApp << F::connect
            << QStringList{"current", "pending", "pending"} << QStringList{"", "", ""};
        // Being at the check step is enough to mark connect as done with "已连接"; no app status is
        // needed for that.
        QTest::newRow("checkingPhone")
            << S::checkingPhone << none << noApp << F::check
            << QStringList{"done", "running", "pending"} << QStringList{"已连接", "", ""};
        // The status already holds 4.6.0, but check is still the current step, so its detail stays
        // empty. The fixing row below has the same status and shows the version because check is
        // done there.
        QTest::newRow("appNeedsUpdate: the version shows only once check is done")
            << S::appNeedsUpdate << none << app << F::check
            << QStringList{"done", "current", "pending"} << QStringList{"已连接", "", ""};
        QTest::newRow("ready") << S::ready << none << app << F::check
                               << QStringList{"done", "current", "pending"}
                               << QStringList{"已连接", "", ""};
        QTest::newRow("fixing") << S::fixing << none << app << F::finish
                                << QStringList{"done", "done", "running"}
                                << QStringList{"已连接", "4.6.0", ""};
        QTest::newRow("revoking") << S::revoking << none << app << F::finish
                                  << QStringList{"done", "done", "running"}
                                  << QStringList{"已连接", "4.6.0", ""};
        // The current step stays finish once the work is over; the "done" status, not currentStep,
        // tells this row from fixing.
        QTest::newRow("success") << S::success << none << app << F::finish
                                 << QStringList{"done", "done", "done"}
                                 << QStringList{"已连接", "4.6.0", "已完成"};
        QTest::newRow("alreadyFixed")
            << S::alreadyFixed << none << app << F::finish << QStringList{"done", "done", "done"}
            << QStringList{"已连接", "4.6.0", "已完成"};
        // Check can be done without a version to show: its detail is then empty, and the other two
        // steps are unaffected.
        QTest::newRow("success without a version name")
            << S::success << none << appWithVersion(std::nullopt) << F::finish
            << QStringList{"done", "done", "done"} << QStringList{"已连接", "", "已完成"};
        // A failure is placed on the step of the stage before it. Fixing belongs to finish, so
        // connect and check stay done and finish gets "error" with "失败".
        QTest::newRow("failure from fixing")
            << S::failure << std::optional(S::fixing) << app << F::finish
            << QStringList{"done", "done", "error"} << QStringList{"已连接", "4.6.0", "失败"};
        QTest::newRow("failure from checkingPhone")
            << S::failure << std::optional(S::checkingPhone) << noApp << F::check
            << QStringList{"done", "error", "pending"} << QStringList{"已连接", "失败", ""};
        // The failed step shows "失败" and not the known 4.6.0, so the result equals that of the row
        // above, which has no status.
        QTest::newRow("failure from checkingPhone with an old status")
            << S::failure << std::optional(S::checkingPhone) << app << F::check
            << QStringList{"done", "error", "pending"} << QStringList{"已连接", "失败", ""};
        QTest::newRow("failure from initializing")
            << S::failure << std::optional(S::initializing) << noApp << F::connect
            << QStringList{"error", "pending", "pending"} << QStringList{"失败", "", ""};
        // Without a remembered stage the failure lands on finish, which leaves connect and check
        // marked as done. The version is empty here because there is no status; the next row
        // supplies one.
        QTest::newRow("failure with no remembered stage")
            << S::failure << none << noApp << F::finish << QStringList{"done", "done", "error"}
            << QStringList{"已连接", "", "失败"};
        QTest::newRow("failure with no remembered stage and a known version")
            << S::failure << none << app << F::finish << QStringList{"done", "done", "error"}
            << QStringList{"已连接", "4.6.0", "失败"};
    }
    // Passes no error code, so the failure rows here keep "已连接" on a finished connect step;
    // lostConnection covers the codes.
    void flowProgress() {
        QFETCH(AssistantStage, stage);
        QFETCH(std::optional<AssistantStage>, stageBeforeFailure);
        QFETCH(std::optional<AppStatus>, appStatus);
        QFETCH(AssistantFlowStep, currentStep);
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, details);

        const FlowProgress progress = flowProgressFor(stage, stageBeforeFailure, appStatus);
        QCOMPARE(progress.currentStep, currentStep);
        QStringList actualStatuses;
        QStringList actualDetails;
        // Collecting the results into lists first lets one comparison cover the three steps, and
        // names in place of enum values keep the expected rows readable.
        for (const AssistantFlowStep step : steps) {
            actualStatuses << statusName(progress.statusOf(step));
            actualDetails << progress.detailOf(step);
        }
        QCOMPARE(actualStatuses, statuses);
        QCOMPARE(actualDetails, details);
    }

    // After a lost connection the connect step does not claim "已连接"; other failures keep it.
    void lostConnection_data() {
        QTest::addColumn<AssistantErrorCode>("code");
        QTest::addColumn<QString>("connectDetail");
        QTest::newRow("transportLost") << AssistantErrorCode::transportLost << "";
        QTest::newRow("timeout") << AssistantErrorCode::timeout << "已连接";
        QTest::newRow("grantRejected") << AssistantErrorCode::grantRejected << "已连接";
    }
    // Runs each code with a failure from two stages, because the connect detail must depend on the
    // code and not on which later step failed. Both stages lie past connect, so that step would
    // otherwise read "已连接".
    void lostConnection() {
        QFETCH(AssistantErrorCode, code);
        QFETCH(QString, connectDetail);
        AppStatus app;
        app.versionName = QStringLiteral("4.6.0");
        for (const AssistantStage before :
             {AssistantStage::checkingPhone, AssistantStage::fixing}) {
            const FlowProgress progress = flowProgressFor(AssistantStage::failure, before,
                                                          std::optional(app), std::optional(code));
            QCOMPARE(progress.detailOf(AssistantFlowStep::connect), connectDetail);
            // The lost connection changes the connect detail alone: the step that failed, check
            // for checkingPhone and finish for fixing, still reads "失败".
            QCOMPARE(progress.detailOf(stageStep(before)), QStringLiteral("失败"));
        }
    }

    // A label is the step's name, followed by "，" and the detail when there is one. "检查Zorvan"
    // with the detail "失败" becomes "检查Zorvan，失败", and a step with an empty detail keeps its bare
    // name without a trailing comma.
    void labels_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<std::optional<AssistantStage>>("stageBeforeFailure");
        QTest::addColumn<QStringList>("labels");

        QTest::newRow("plain names") << AssistantStage::noDevice << std::optional<AssistantStage>()
                                     << QStringList{"连接手机", "检查Zorvan", "完成修复"};
        QTest::newRow("names with details")
            << AssistantStage::failure << std::optional(AssistantStage::checkingPhone)
            << QStringList{"连接手机，已连接", "检查Zorvan，失败", "完成修复"};
    }
    void labels() {
        QFETCH(AssistantStage, stage);
        QFETCH(std::optional<AssistantStage>, stageBeforeFailure);
        QFETCH(QStringList, labels);

        // No app status is passed, so a version never appears in these labels; the details come
        // from the stages alone.
        const FlowProgress progress = flowProgressFor(stage, stageBeforeFailure, std::nullopt);
        QStringList actual;
        for (const AssistantFlowStep step : steps)
            actual << flowStepAccessibleLabel(progress, step);
        QCOMPARE(actual, labels);
    }
};

// The tests work on plain values and need no window, so a main without a GUI application is
// enough.
QTEST_GUILESS_MAIN(FlowProgressTest)
#include "tst_flow_progress.moc"
