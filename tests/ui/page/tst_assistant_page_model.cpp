// What the page model decides beyond the view functions: which card data it hands over, that
// it notifies once per controller change, that its actions respect busy and reach the right
// controller operation, and that it reads and drives the real controller.

#include "AssistantPageModel.h"
#include "ControllerFixture.h"
#include "PageScenarios.h"
#include "SpokenNews.h"
#include "StubAssistantController.h"

#include <QSignalSpy>
#include <QTest>

using Stage = AssistantStage;
using Code = AssistantErrorCode;

// The data tables pass both enums through addColumn and QFETCH, which carry values by meta type.
// The macro specializes a Qt template, so it has to stay at global scope, outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(AssistantStage)
Q_DECLARE_METATYPE(AssistantErrorCode)

namespace {

// Varies only the stage and the phone; whatever else the scenario holds keeps its default. The
// phone is a fixture key, not a display name: "xiaomi" appears on the cards as "Xiaomi Redmi Note
// 12 Turbo", and "none" gives a state without phone details.
AssistantPageState stateOf(Stage stage, const QString& phone = QStringLiteral("xiaomi")) {
    PageScenario scenario;
    scenario.stage = stage;
    scenario.phone = phone;
    return pageStateFor(scenario);
}

// Works on its own copy, so the caller's state stays idle. Tests that fetch a column into a local
// named busy hide this function and set the flag on the state directly.
AssistantPageState busy(AssistantPageState state) {
    state.busy = true;
    return state;
}

// Leaves the stage before the failure at the scenario's default. A test that cares which flow step
// failed sets stageBeforeFailure on the result.
AssistantPageState failureState(Code code) {
    PageScenario scenario;
    scenario.stage = Stage::failure;
    scenario.failureCode = code;
    return pageStateFor(scenario);
}

// Stands in for the steady clock that times how long a stage has been on screen.
class ManualClock {
public:
    // The lambda holds its own reference to the shared time, so later calls to advance are seen
    // through clocks already handed out. Sharing also matters at the end of a test: the
    // ManualClock is declared after the model and destroyed before it, while the model may still
    // hold the function.
    AssistantPageModel::Clock clock() const {
        return [now = m_now] { return *now; };
    }
    // Only changes the number the clock returns. It runs no event loop and makes no Qt timer fire,
    // so a test can jump over a settle time without sleeping.
    void advance(std::chrono::milliseconds by) { *m_now += by; }

private:
    // Time starts at 1000 ms, so the first reading is not zero. Only differences matter to the
    // tests: a stage entered at 1000 and read after advance(150) has been shown for 150 ms.
    std::shared_ptr<std::chrono::milliseconds> m_now =
        std::make_shared<std::chrono::milliseconds>(1000);
};

// Reads one key from each row, in row order, so the result is as long as the list. Values are
// turned into text, which is why transport ids are compared as "1" and "2". A missing key gives an
// empty string and cannot be told from an empty value.
QStringList names(const QVariantList& rows, const char* key) {
    QStringList result;
    for (const QVariant& row : rows)
        result << row.toMap().value(QLatin1String(key)).toString();
    return result;
}

} // namespace

// Each slot builds its own controller and model, so no state passes from one test to the next. A
// slot ending in _data fills the table for the slot it is named after, which QtTest runs once per
// row. With the stub, a new state is visible in the model as soon as setState returns; with the
// real controller the tests have to wait for the stage.
class AssistantPageModelTest : public QObject {
    Q_OBJECT
private slots:
    void withoutControllerShowsTheStartingStage() {
        AssistantPageModel model;
        QCOMPARE(model.stageName(), QStringLiteral("initializing"));
        QCOMPARE(model.cardKind(), QStringLiteral("ProgressCard"));
        QCOMPARE(model.card().value("title").toString(), QStringLiteral("正在准备修复工具"));
        // Nothing to call: the actions do nothing rather than fail.
        model.refresh();
        model.pressReload();
    }

    void notifiesOncePerControllerChange() {
        StubAssistantController controller(stateOf(Stage::noDevice));
        AssistantPageModel model;
        model.setController(&controller);
        // Attached after setController, so the count starts at zero and covers only the setState
        // below.
        QSignalSpy spy(&model, &AssistantPageModel::changed);

        controller.setState(stateOf(Stage::ready));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(model.stageName(), QStringLiteral("ready"));
        QCOMPARE(model.cardKind(), QStringLiteral("ReadyCard"));

        // A new controller is read at once; the old one is no longer listened to.
        StubAssistantController other(stateOf(Stage::success));
        model.setController(&other);
        QCOMPARE(model.stageName(), QStringLiteral("success"));
        // Switching controllers may itself notify. Clearing here makes the zero below speak only
        // of the old controller's change, and the stage check after it shows that the model still
        // reads the new one.
        spy.clear();
        controller.setState(stateOf(Stage::noDevice));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(model.stageName(), QStringLiteral("success"));
    }

    void flowStepsAndTopBar() {
        StubAssistantController controller(stateOf(Stage::ready));
        AssistantPageModel model;
        model.setController(&controller);
        const QVariantList steps = model.flowSteps();
        QCOMPARE(names(steps, "label"), (QStringList{"连接手机", "检查Zorvan", "完成修复"}));
        // The ready stage belongs to the second step: the step before it is done, the one after it
        // pending. Only the done step adds its detail to the accessible name, giving "连接手机，已连接".
        QCOMPARE(names(steps, "status"), (QStringList{"done", "current", "pending"}));
        QCOMPARE(names(steps, "accessibleName"),
                 (QStringList{"连接手机，已连接", "检查Zorvan", "完成修复"}));
        QCOMPARE(steps.at(1).toMap().value("current").toBool(), true);
        QCOMPARE(steps.at(0).toMap().value("current").toBool(), false);
        QCOMPARE(model.currentStepLabel(), QStringLiteral("检查Zorvan"));

        PageScenario checking;
        checking.stage = Stage::failure;
        // A failure has no step of its own; it is shown on the step of the stage it interrupted.
        // checkingPhone belongs to the second step, so that one turns from current to error, the
        // first stays done, and the current label still names the second.
        checking.stageBeforeFailure = Stage::checkingPhone;
        controller.setState(pageStateFor(checking));
        QCOMPARE(names(model.flowSteps(), "status"), (QStringList{"done", "error", "pending"}));
        QCOMPARE(names(model.flowSteps(), "detail"), (QStringList{"已连接", "失败", ""}));
        QCOMPARE(model.currentStepLabel(), QStringLiteral("检查Zorvan"));
    }

    // The phone's name appears only with the "connected" indicator; the other rows share the text
    // "未连接手机". The indicator alone then separates noDevice, which waits for the user, from
    // scanning and choosing, which are idle. In the chooser row phones are listed, but none has
    // been picked yet.
    void devicePill_data() {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("indicator");
        QTest::addColumn<QString>("text");
        QTest::newRow("ready") << Stage::ready << "xiaomi"
                               << "connected"
                               << "Xiaomi Redmi Note 12 Turbo";
        // A connected phone that reports neither maker nor model still needs a text, so the
        // generic name takes the place of an empty pill.
        QTest::newRow("no maker or model") << Stage::success << "unnamed"
                                           << "connected"
                                           << "Android 手机";
        QTest::newRow("no phone") << Stage::noDevice << "none"
                                  << "waiting"
                                  << "未连接手机";
        QTest::newRow("scanning") << Stage::scanning << "none"
                                  << "idle"
                                  << "未连接手机";
        QTest::newRow("chooser") << Stage::chooseDevice << "xiaomi"
                                 << "idle"
                                 << "未连接手机";
    }
    void devicePill() {
        QFETCH(Stage, stage);
        QFETCH(QString, phone);
        StubAssistantController controller(stateOf(stage, phone));
        AssistantPageModel model;
        model.setController(&controller);
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH of their own.
        QTEST(model.pillIndicator(), "indicator");
        QTEST(model.pillText(), "text");
    }

    void pillAsksForConfirmationEvenWithAKnownPhone() {
        // The phone stopped trusting this computer during a repair: its status is still known.
        AssistantPageState state = stateOf(Stage::ready);
        // Building the state for ready and only then swapping the stage leaves the phone's details
        // in it. The pill therefore has to decide by the stage; going by the presence of a phone
        // would show "connected".
        state.stage = Stage::phoneConfirmationRequired;
        StubAssistantController controller(state);
        AssistantPageModel model;
        model.setController(&controller);
        QCOMPARE(model.pillIndicator(), QStringLiteral("waiting"));
        QCOMPARE(model.pillText(), QStringLiteral("未连接手机"));
    }

    void chooserOffersReadyPhonesOnly() {
        AssistantPageState state = stateOf(Stage::chooseDevice);
        PhoneDevice unauthorized = *scenarioPhone(QStringLiteral("vivo"), QStringLiteral("U1"));
        unauthorized.state = AdbDeviceState::unauthorized;
        // Placed between the two ready phones, so the filter has to skip an entry in the middle
        // and keep the order of the rest. A filter that stopped at the first unusable phone would
        // lose QV7104HJ2F.
        state.devices.insert(1, unauthorized);
        StubAssistantController controller(state);
        AssistantPageModel model;
        model.setController(&controller);

        QCOMPARE(model.cardKind(), QStringLiteral("DeviceChooserCard"));
        const QVariantMap card = model.card();
        QCOMPARE(card.value("identicalPhones").toBool(), false);
        const QVariantList phones = card.value("phones").toList();
        QCOMPARE(names(phones, "serial"), (QStringList{"8A7X0B2C4D", "QV7104HJ2F"}));
        QCOMPARE(names(phones, "name"),
                 (QStringList{"Xiaomi Redmi Note 12 Turbo", "OPPO Find X8"}));
        // Only the last four characters stay readable: 8A7X0B2C4D becomes ••••2C4D. The full
        // serial remains in the row beside it, because chooseDevice needs it together with the
        // transport id.
        QCOMPARE(names(phones, "maskedSerial"), (QStringList{"••••2C4D", "••••HJ2F"}));
        QCOMPARE(names(phones, "transportId"), (QStringList{"1", "2"}));
    }

    void chooserRefusesPhonesWithTheSameName() {
        PageScenario scenario;
        scenario.stage = Stage::chooseDevice;
        scenario.identicalPhones = true;
        StubAssistantController controller(pageStateFor(scenario));
        AssistantPageModel model;
        model.setController(&controller);

        const QVariantMap card = model.card();
        QCOMPARE(card.value("identicalPhones").toBool(), true);
        const QVariantMap attention = card.value("attention").toMap();
        QCOMPARE(attention.value("title").toString(), QStringLiteral("连接了多台相同的手机"));
        QCOMPARE(attention.value("tone").toString(), QStringLiteral("amber"));
        // A missing key would read as false here and as an empty string below, so these two checks
        // pass whether the model leaves the entries out or sets them empty. The title and tone
        // above prove that the attention block is really there.
        QCOMPARE(attention.value("autoDetect").toBool(), false);
        QCOMPARE(attention.value("tutorialLabel").toString(), QString());
    }

    // After a verified revoke the ready card says so, and keeps saying it while the stage
    // lasts (the controller turning idle included); any other way into ready says nothing.
    void revokeResultLastsUntilTheNextStage() {
        StubAssistantController controller(stateOf(Stage::success));
        AssistantPageModel model;
        model.setController(&controller);
        // Fetches the card anew on each call. A card kept from an earlier call would be a copy
        // that misses later state changes.
        const auto notice = [&] { return model.card().value("notice").toString(); };
        const QString revoked = QStringLiteral("已撤销修复能力");

        // The order of these states counts: revoking has to come last, directly before ready. None
        // of them may show the notice yet, since the revoke is not finished.
        for (const AssistantPageState& state :
             {busy(stateOf(Stage::success)), stateOf(Stage::checkingPhone),
              stateOf(Stage::revoking)}) {
            controller.setState(state);
            QCOMPARE(notice(), QString());
        }
        // This ready state has the same content as the one reached later through checkingPhone,
        // apart from the busy flag. The notice thus cannot be read from the state; the model has
        // to remember which stage came just before.
        controller.setState(busy(stateOf(Stage::ready)));
        QCOMPARE(model.cardKind(), QStringLiteral("ReadyCard"));
        QCOMPARE(notice(), revoked);
        // Same stage, only busy ends. Treating each controller notification as a new stage would
        // drop the notice here.
        controller.setState(stateOf(Stage::ready));
        QCOMPARE(notice(), revoked);

        // "检测其他手机": a new detection finds the same phone ready again.
        controller.setState(stateOf(Stage::scanning));
        QCOMPARE(notice(), QString());
        controller.setState(stateOf(Stage::checkingPhone));
        controller.setState(stateOf(Stage::ready));
        QCOMPARE(notice(), QString());
    }

    // Each card shown is news once: at once, or, for a progress card, only once it has shown
    // for progressNewsDelay. The card that ends an operation is news at once, even when it is
    // the card that was there before the operation.
    void progressCardsAreNewsOnlyWhenTheyLast() {
        StubAssistantController controller(stateOf(Stage::ready));
        AssistantPageModel model;
        model.setController(&controller);
        QSignalSpy news(&model, &AssistantPageModel::newsChanged);
        // The number identifies a piece of news, and zero means that there is none. Tests compare
        // numbers only for being zero, equal or different, and rely on no particular value.
        const int ready = model.newsShowing();
        QVERIFY(ready != 0);

        controller.setState(stateOf(Stage::checkingPhone));
        QCOMPARE(model.newsShowing(), 0);
        // The check ended before its delay had passed, so it was never news. The ready card still
        // gets a new number, or a listener comparing numbers would miss that the operation ended.
        controller.setState(stateOf(Stage::ready));
        const int readyAgain = model.newsShowing();
        QVERIFY(readyAgain != 0 && readyAgain != ready);

        news.clear();
        controller.setState(stateOf(Stage::checkingPhone));
        QCOMPARE(model.newsShowing(), 0);
        // The controller turning idle or busy is no new card.
        controller.setBusy(false);
        // The one signal is the drop to zero when checkingPhone began. A second would mean that
        // the change of busy had been taken for a new card.
        QCOMPARE(news.count(), 1);
        // No manual clock is set in this test, so the delay passes in real time. wait runs the
        // event loop until the signal arrives and fails after five seconds, which therefore has to
        // stay above progressNewsDelay.
        QVERIFY(news.wait(5000));
        const int checking = model.newsShowing();
        QVERIFY(checking != 0 && checking != readyAgain);
        controller.setBusy(true);
        QCOMPARE(model.newsShowing(), checking);

        // Another progress stage is a new card, so the number falls back to zero and the delay
        // begins again, although the news of checkingPhone had already been given.
        controller.setState(stateOf(Stage::fixing));
        QCOMPARE(model.newsShowing(), 0);
        controller.setState(stateOf(Stage::failure));
        QVERIFY(model.newsShowing() != 0 && model.newsShowing() != checking);
    }

    // The real controller and the scripted adb: the chooser names each phone as its inspection
    // will, from the getprop it read; a phone whose read failed, and phones that share a
    // marketing name, by their listings' models; phones that still look the same are refused.
    void chooserNamesComeFromThePhones_data() {
        QTest::addColumn<FakePhone>("second");
        QTest::addColumn<bool>("secondAnswers");
        QTest::addColumn<QString>("secondModel");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("identical");

        FakePhone oneplus;
        oneplus.serial = QStringLiteral("QV7104HJ2F");
        oneplus.manufacturer = QStringLiteral("OnePlus");
        oneplus.model = QStringLiteral("PJZ110");
        oneplus.marketName = QStringLiteral("OnePlus 13");
        FakePhone twin;
        twin.serial = QStringLiteral("QV7104HJ2F");
        twin.model = QStringLiteral("23127PN0CG");
        twin.marketName = QStringLiteral("Xiaomi 14");
        // Differs from twin only in its model, which has to match the first phone's model set in
        // the test body. Change one without the other and the row no longer describes two
        // identical phones.
        FakePhone sameModel = twin;
        sameModel.model = QStringLiteral("23127PN0CC");

        QTest::newRow("both read")
            << oneplus << true << "PJZ110" << QStringList{"Xiaomi 14", "OnePlus 13"}
            << "共 2 台手机：Xiaomi 14 尾号 2C4D、OnePlus 13 尾号 HJ2F" << false;
        // The second phone's marketing name "OnePlus 13" is only in the getprop that fails here,
        // so its listing's model PJZ110 is used. The first phone keeps "Xiaomi 14", because the
        // names do not clash.
        QTest::newRow("the second read fails")
            << oneplus << false << "PJZ110" << QStringList{"Xiaomi 14", "PJZ110"}
            << "共 2 台手机：Xiaomi 14 尾号 2C4D、PJZ110 尾号 HJ2F" << false;
        // Both phones read as "Xiaomi 14", which would not tell them apart, so both fall back to
        // their models. 23127PN0CC and 23127PN0CG differ, so choosing stays possible.
        QTest::newRow("same marketing name, another model")
            << twin << true << "23127PN0CG" << QStringList{"23127PN0CC", "23127PN0CG"}
            << "共 2 台手机：23127PN0CC 尾号 2C4D、23127PN0CG 尾号 HJ2F" << false;
        // The models are equal too, so no name is left to tell the phones apart and the card
        // reports them as identical. The spoken words still carry the differing serial endings.
        QTest::newRow("same marketing name, same model")
            << sameModel << true << "23127PN0CC" << QStringList{"23127PN0CC", "23127PN0CC"}
            << "共 2 台手机：23127PN0CC 尾号 2C4D、23127PN0CC 尾号 HJ2F" << true;
    }
    void chooserNamesComeFromThePhones() {
        QFETCH(FakePhone, second);
        QFETCH(bool, secondAnswers);
        QFETCH(QString, secondModel);
        FakePhone first;
        first.serial = QStringLiteral("8A7X0B2C4D");
        first.model = QStringLiteral("23127PN0CC");
        first.marketName = QStringLiteral("Xiaomi 14");
        FakeAdbScenario scenario;
        // Registered before addTo adds the phone's ordinary answers; the row depends on this
        // failure being the one that replies, so keep the order. The closing $ limits it to a
        // getprop with nothing after it.
        if (!secondAnswers)
            scenario.on(second.shellPattern(QStringLiteral("getprop$")),
                        failWith(QStringLiteral("error: closed")));
        scenario.preparable().listing({listingOf(
            {{first.serial, "device", first.model}, {second.serial, "device", secondModel}})});
        first.addTo(scenario);
        second.addTo(scenario);
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        bundle.setScenario(scenario);

        AssistantController controller(bundle.makeTool(), manualTiming());
        AssistantPageModel model;
        model.setController(&controller);
        controller.start();
        // The real controller gets its answers from adb over time, so the model may be read only
        // after the chooser stage is reached. The card fetched below is then one consistent
        // snapshot for all three checks.
        WAIT_FOR_STAGE(controller, Stage::chooseDevice);
        QCOMPARE(model.cardKind(), QStringLiteral("DeviceChooserCard"));
        const QVariantMap card = model.card();
        QTEST(names(card.value("phones").toList(), "name"), "names");
        QTEST(card.value("phonesWords").toString(), "words");
        QTEST(card.value("identicalPhones").toBool(), "identical");
    }

    void phoneCards_data() {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("deviceSerial");
        QTest::addColumn<QString>("systemSummary");
        // The two version columns are QVariant, so that a row can expect no value at all. An
        // invalid QVariant equals what the card returns for a missing key, which an empty string
        // would not.
        QTest::addColumn<QVariant>("versionText");
        QTest::addColumn<QVariant>("versionMonospace");
        QTest::newRow("ready") << Stage::ready << "xiaomi"
                               << "Xiaomi Redmi Note 12 Turbo"
                               << "••••2C4D"
                               << "Android 14 · HyperOS 2" << QVariant("4.6.0-1300")
                               << QVariant(true);
        QTest::newRow("update") << Stage::appNeedsUpdate << "vivo"
                                << "vivo X100 Pro"
                                << "••••2C4D"
                                << "Android 14" << QVariant("4.3.2-1180") << QVariant(true);
        QTest::newRow("missing, unnamed phone") << Stage::appMissing << "unnamed"
                                                << "Android 手机"
                                                << "••••2C4D"
                                                << "Android" << QVariant() << QVariant();
        // Without a phone status each field falls back on its own: generic name, empty serial
        // instead of bare dots, plain "Android". The version text depends on the stage: ready
        // knows that the app is installed, while an update can only say that the version is
        // unknown.
        QTest::newRow("ready, no status") << Stage::ready << "none"
                                          << "Android 手机"
                                          << ""
                                          << "Android" << QVariant("已安装") << QVariant(false);
        QTest::newRow("update, no status") << Stage::appNeedsUpdate << "none"
                                           << "Android 手机"
                                           << ""
                                           << "Android" << QVariant("版本未知") << QVariant(true);
    }
    void phoneCards() {
        QFETCH(Stage, stage);
        QFETCH(QString, phone);
        StubAssistantController controller(stateOf(stage, phone));
        AssistantPageModel model;
        model.setController(&controller);
        const QVariantMap card = model.card();
        QTEST(card.value("deviceName").toString(), "deviceName");
        QTEST(card.value("deviceSerial").toString(), "deviceSerial");
        QTEST(card.value("systemSummary").toString(), "systemSummary");
        QTEST(card.value("versionText"), "versionText");
        QTEST(card.value("versionMonospace"), "versionMonospace");
    }

    // Both stages share the SuccessCard, so the title and the alreadyFixed flag have to follow the
    // stage when the controller moves from one to the other.
    void successCardTellsItsTwoForms() {
        StubAssistantController controller(stateOf(Stage::alreadyFixed));
        AssistantPageModel model;
        model.setController(&controller);
        QCOMPARE(model.cardKind(), QStringLiteral("SuccessCard"));
        QCOMPARE(model.card().value("title").toString(),
                 QStringLiteral("Zorvan已具备自动恢复能力"));
        controller.setState(stateOf(Stage::success));
        QCOMPARE(model.card().value("title").toString(),
                 QStringLiteral("Zorvan已开启自动恢复能力"));
        QCOMPARE(model.card().value("alreadyFixed").toBool(), false);
    }

    void failureCard_data() {
        QTest::addColumn<Code>("code");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("checklistLength");
        QTest::addColumn<bool>("offersTutorial");
        QTest::addColumn<QString>("retryAction");
        QTest::newRow("adb unavailable")
            << Code::adbUnavailable << "xiaomi"
            << "修复工具启动失败"
            << "请重新打开本软件。如果仍然失败，请复制诊断信息联系我们。" << 2 << false << "start";
        // This row and the next share the code and the title; only the phone differs. The advice
        // is therefore chosen by code and phone together: three checklist entries for Xiaomi, four
        // for OPPO on ColorOS 16.
        QTest::newRow("Xiaomi refused the grant")
            << Code::grantRejected << "xiaomi"
            << "手机拒绝了这次设置"
            << "小米手机需要额外打开“USB 调试（安全设置）”，打开后再试一次即可。" << 3 << true
            << "refresh";
        QTest::newRow("OPPO on ColorOS 16 refused the grant")
            << Code::grantRejected << "oppo"
            << "手机拒绝了这次设置"
            << "ColorOS 16 隐藏了授权所需的开关，需要先把系统语言切换为 English 才能找到。" << 4
            << true << "refresh";
        QTest::newRow("vivo not verified")
            << Code::verificationFailed << "vivo"
            << "修复没有完成"
            << "手机没有保存这次设置，请根据下方提示检查后重试。" << 2 << true << "refresh";
    }
    void failureCard() {
        QFETCH(Code, code);
        QFETCH(QString, phone);
        PageScenario scenario;
        scenario.stage = Stage::failure;
        scenario.failureCode = code;
        scenario.phone = phone;
        StubAssistantController controller(pageStateFor(scenario));
        AssistantPageModel model;
        model.setController(&controller);
        const QVariantMap card = model.card();
        QTEST(card.value("title").toString(), "title");
        QTEST(card.value("message").toString(), "message");
        // The column is an int, while a list's size has a wider type in Qt 6. QTEST needs both
        // types to be equal, hence the cast.
        QTEST(int(card.value("checklist").toStringList().size()), "checklistLength");
        QTEST(card.value("offersTutorial").toBool(), "offersTutorial");
        QTEST(card.value("retryAction").toString(), "retryAction");
    }

    void noDeviceCardCarriesTheNotice() {
        PageScenario scenario;
        scenario.stage = Stage::noDevice;
        scenario.notice = true;
        StubAssistantController controller(pageStateFor(scenario));
        AssistantPageModel model;
        model.setController(&controller);
        QCOMPARE(model.card().value("notice").toString(),
                 QStringLiteral("仍未检测到手机，请检查数据线和手机上的 USB 调试设置后再试。"));
    }

    void tutorialStartsOnTheInspectedPhonesBrand_data() {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("brand");
        // The scenario names an honor phone, but at noDevice none has been inspected, so the
        // tutorial opens on its default, xiaomi. That differs from the last row, where a phone was
        // inspected but its maker is unknown: that gives "other".
        QTest::newRow("no phone inspected") << Stage::noDevice << "honor"
                                            << "xiaomi";
        QTest::newRow("honor") << Stage::ready << "honor"
                               << "honor";
        QTest::newRow("oppo") << Stage::appMissing << "oppo"
                              << "oppo";
        QTest::newRow("unknown maker") << Stage::ready << "unnamed"
                                       << "other";
    }
    void tutorialStartsOnTheInspectedPhonesBrand() {
        QFETCH(Stage, stage);
        QFETCH(QString, phone);
        StubAssistantController controller(stateOf(stage, phone));
        AssistantPageModel model;
        model.setController(&controller);
        QTEST(model.tutorialStartBrand(), "brand");
    }

    // The actions reach the controller only while it is idle.
    void actionsRespectBusy_data() {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("idle") << false
                              << QStringList{"start", "refresh(true)", "repair",
                                             "chooseDevice(QV7104HJ2F, 2)", "refresh(true)"};
        QTest::newRow("busy") << true << QStringList{};
    }
    void actionsRespectBusy() {
        QFETCH(bool, busy);
        // A failure gives retry something to do, and with grantRejected it becomes refresh(true).
        // start, repair and chooseDevice are expected to pass as well, so these calls are held
        // back by busy alone and not by the stage.
        AssistantPageState state = failureState(Code::grantRejected);
        state.busy = busy;
        StubAssistantController controller(state);
        AssistantPageModel model;
        ManualClock time;
        model.setClock(time.clock());
        model.setController(&controller);
        // Without this the Return press below would be ignored for coming too early, and would
        // prove nothing about the stage.
        time.advance(returnKeySettleTime);
        model.start();
        model.refresh();
        model.repair();
        model.chooseDevice(QStringLiteral("QV7104HJ2F"), 2);
        model.retry();
        model.pressReload();
        model.pressActivationKey(ActivationKey::returnKey, false);
        // The first five calls come from the five direct actions, retry being the fifth.
        // pressReload adds the sixth and Return none, so an idle controller ends with six calls
        // and a busy one with zero.
        QTEST(controller.calls().mid(0, 5), "calls");
        // ⌘R on this failure re-detects; Return does nothing in stage failure.
        QCOMPARE(controller.calls().size(), busy ? 0 : 6);
    }

    void retryRestartsOnlyWhenTheComponentFailed_data() {
        QTest::addColumn<Code>("code");
        QTest::addColumn<QString>("call");
        QTest::newRow("adbUnavailable") << Code::adbUnavailable << "start";
        QTest::newRow("timeout") << Code::timeout << "refresh(true)";
        QTest::newRow("transportLost") << Code::transportLost << "refresh(true)";
        QTest::newRow("unknown") << Code::unknown << "refresh(true)";
    }
    void retryRestartsOnlyWhenTheComponentFailed() {
        QFETCH(Code, code);
        StubAssistantController controller(failureState(code));
        AssistantPageModel model;
        model.setController(&controller);
        model.retry();
        model.pressReload();
        QFETCH(QString, call);
        // Retry and reload have to take the same route, so the call is expected twice. The stub
        // only records and stays idle after the first call; otherwise busy would block the second.
        QCOMPARE(controller.calls(), (QStringList{call, call}));
    }

    // "已连接" next to "手机连接已断开" would contradict itself; other failures keep the phone.
    void lostConnectionIsNotConnected_data() {
        QTest::addColumn<Code>("code");
        QTest::addColumn<bool>("connected");
        QTest::newRow("transportLost") << Code::transportLost << false;
        QTest::newRow("timeout") << Code::timeout << true;
    }
    void lostConnectionIsNotConnected() {
        QFETCH(Code, code);
        QFETCH(bool, connected);
        AssistantPageState state = failureState(code);
        state.stageBeforeFailure = Stage::checkingPhone;
        // Guards the test itself: with no phone status the pill would say "not connected" for that
        // reason alone, and the transportLost row would pass without showing that the error code
        // matters.
        QVERIFY(state.appStatus);
        StubAssistantController controller(state);
        AssistantPageModel model;
        model.setController(&controller);
        // Pill indicator, pill text and the first step's detail are checked against the same flag,
        // because the page shows them together and they have to agree.
        QCOMPARE(model.pillIndicator() == QStringLiteral("connected"), connected);
        QCOMPARE(model.pillText() == QStringLiteral("未连接手机"), !connected);
        QCOMPARE(names(model.flowSteps(), "detail").first() == QStringLiteral("已连接"), connected);
    }

    void returnKey_data() {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("quits");
        QTest::newRow("ready") << Stage::ready << false << QStringList{"repair"} << 0;
        QTest::newRow("ready, busy") << Stage::ready << true << QStringList{} << 0;
        QTest::newRow("success") << Stage::success << false << QStringList{} << 1;
        QTest::newRow("already fixed") << Stage::alreadyFixed << false << QStringList{} << 1;
        // Busy holds back quitting too, although quitting never reaches the controller: it leaves
        // the model as a signal, which is why calls and quits are counted separately.
        QTest::newRow("success, busy") << Stage::success << true << QStringList{} << 0;
        QTest::newRow("confirmation")
            << Stage::phoneConfirmationRequired << false << QStringList{"refresh(true)"} << 0;
        QTest::newRow("app missing")
            << Stage::appMissing << false << QStringList{"refresh(true)"} << 0;
        QTest::newRow("no device") << Stage::noDevice << false << QStringList{} << 0;
    }
    void returnKey() {
        QFETCH(Stage, stage);
        QFETCH(bool, busy);
        AssistantPageState state = stateOf(stage);
        state.busy = busy;
        StubAssistantController controller(state);
        AssistantPageModel model;
        ManualClock time;
        model.setClock(time.clock());
        model.setController(&controller);
        QSignalSpy quits(&model, &AssistantPageModel::quitRequested);
        // Long enough for every card, the result cards too.
        time.advance(resultSettleTime);
        model.pressActivationKey(ActivationKey::returnKey, false);
        QTEST(controller.calls(), "calls");
        QTEST(int(quits.count()), "quits");
    }

    // Background detection reaches alreadyFixed just as the user presses Return for "我已允许":
    // that press must not quit. The stage's time starts when the stage changes, not when the
    // controller merely notifies.
    void returnWaitsUntilTheStageWasSeen() {
        StubAssistantController controller(stateOf(Stage::phoneConfirmationRequired));
        AssistantPageModel model;
        ManualClock time;
        model.setClock(time.clock());
        model.setController(&controller);
        QSignalSpy quits(&model, &AssistantPageModel::quitRequested);
        // Three seconds on the previous stage, which must not count towards the next one.
        time.advance(std::chrono::seconds(3));

        controller.setState(stateOf(Stage::alreadyFixed));
        time.advance(std::chrono::milliseconds(150));
        model.pressActivationKey(ActivationKey::returnKey, false);
        QCOMPARE(quits.count(), 0);
        QCOMPARE(controller.calls(), QStringList());

        // A result card waits longer, for a screen reader to begin the result.
        controller.setBusy(true);
        controller.setBusy(false);
        // Brings alreadyFixed to exactly returnKeySettleTime: 150 ms before and the remainder now.
        // That would do for an ordinary card, but a result card still ignores the key.
        time.advance(returnKeySettleTime - std::chrono::milliseconds(150));
        model.pressActivationKey(ActivationKey::returnKey, false);
        QCOMPARE(quits.count(), 0);
        // The stage has now been shown for exactly resultSettleTime, so the limit itself counts as
        // long enough. Had the busy changes above restarted the timing, only resultSettleTime
        // minus 150 ms would have passed and this press would be ignored.
        time.advance(resultSettleTime - returnKeySettleTime);
        model.pressActivationKey(ActivationKey::returnKey, false);
        QCOMPARE(quits.count(), 1);
        QCOMPARE(controller.calls(), QStringList());
        // The key's hint does not flicker meanwhile: it follows the stage alone.
        QCOMPARE(model.returnKeyAction(), QStringLiteral("quitApplication"));
    }

    // The real controller against the scripted adb: the model reads its state and its actions
    // reach the controller's own slots.
    void drivesTheRealController() {
        FakeAdbBundle bundle;
        QVERIFY(bundle.isValid());
        FakePhone phone;
        phone.serial = QStringLiteral("R5CT20ABCDE");
        // The order carries the test: denied takes the first detection to ready, where granted
        // would lead to alreadyFixed; granted later lets the repair end in success and the reload
        // find it already done.
        phone.permissionAnswers = {"denied", "denied", "granted"};
        FakeAdbScenario scenario;
        scenario.preparable().listing({listingOf({{phone.serial}})});
        phone.addTo(scenario);
        bundle.setScenario(scenario);

        AssistantController controller(bundle.makeTool(), manualTiming());
        AssistantPageModel model;
        ManualClock time;
        model.setClock(time.clock());
        model.setController(&controller);
        controller.start();
        WAIT_FOR_STAGE(controller, Stage::ready);
        // Waiting for the stage takes real time but does not move the manual clock. It has to be
        // advanced after ready is reached, or the Return press below would come too early.
        time.advance(returnKeySettleTime);
        QCOMPARE(model.cardKind(), QStringLiteral("ReadyCard"));
        QCOMPARE(model.card().value("deviceSerial").toString(), QStringLiteral("••••BCDE"));
        QCOMPARE(model.returnKeyAction(), QStringLiteral("repair"));

        model.pressActivationKey(ActivationKey::returnKey, false);
        // Checked before the event loop runs again: the press makes the controller busy at once,
        // so a second Return could not start another repair.
        QVERIFY(model.busy());
        QCOMPARE(model.returnKeyAction(), QStringLiteral("none"));
        WAIT_FOR_STAGE(controller, Stage::success);
        QCOMPARE(model.stageName(), QStringLiteral("success"));
        QCOMPARE(bundle.countCalls(QStringLiteral(" shell pm grant ")), 1);

        // Counted just before the reload, so that the check at the end sees only what the reload
        // adds: exactly one listing, with no further detection beside it.
        const int listings = bundle.countCalls(QStringLiteral("^devices -l$"));
        // The permission now reads as granted.
        model.pressReload();
        WAIT_FOR_STAGE(controller, Stage::alreadyFixed);
        QCOMPARE(bundle.countCalls(QStringLiteral("^devices -l$")), listings + 1);
    }
};

// The model needs an event loop for its timers and the adb process but no windows, so the test
// runs without a display. The moc file is included because the class with Q_OBJECT is defined in
// this source file.
QTEST_GUILESS_MAIN(AssistantPageModelTest)
#include "tst_assistant_page_model.moc"
