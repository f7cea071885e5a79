#include "StageCards.h"
#include "UiTestPrinting.h"

#include <iterator>
#include <utility>

namespace {

constexpr int stageCount = int(AssistantStage::failure) + 1;

std::optional<AppStatus> version(std::optional<QString> name, std::optional<qint64> code) {
    AppStatus status;
    status.installed = true;
    status.versionName = std::move(name);
    status.versionCode = code;
    return status;
}

} // namespace

class StageCardsTest : public QObject {
    Q_OBJECT
private slots:
    void cardKind_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<CardKind>("kind");

        using K = CardKind;
        using S = AssistantStage;
        const std::pair<S, K> table[] = {
            {S::initializing, K::progress},
            {S::scanning, K::progress},
            {S::noDevice, K::noDevice},
            {S::phoneConfirmationRequired, K::attention},
            {S::connectionUnstable, K::attention},
            {S::unsupportedDeviceState, K::attention},
            {S::chooseDevice, K::deviceChooser},
            {S::checkingPhone, K::progress},
            {S::appMissing, K::appMissing},
            {S::appNeedsUpdate, K::appUpdate},
            {S::ready, K::ready},
            {S::alreadyFixed, K::success},
            {S::fixing, K::operationProgress},
            {S::success, K::success},
            {S::revoking, K::operationProgress},
            {S::failure, K::failure},
        };
        static_assert(std::size(table) == stageCount);
        for (const auto& [stage, kind] : table)
            QTest::newRow(qPrintable(stageName(stage))) << stage << kind;
    }
    void cardKind() {
        QFETCH(AssistantStage, stage);
        QFETCH(CardKind, kind);
        QCOMPARE(cardKindFor(stage), kind);
        // Each kind's own content exists exactly for its stages.
        QCOMPARE(progressCardFor(stage).has_value(), kind == CardKind::progress);
        QCOMPARE(attentionSituationFor(stage).has_value(), kind == CardKind::attention);
        QCOMPARE(operationProgressFor(stage).has_value(), kind == CardKind::operationProgress);
    }

    void progressCards_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");

        QTest::newRow("initializing") << AssistantStage::initializing << "正在准备修复工具"
                                      << "首次启动可能需要一点时间，请稍候。";
        QTest::newRow("scanning") << AssistantStage::scanning << "正在查找手机"
                                  << "请使用数据线连接 Android 手机。";
        QTest::newRow("checkingPhone") << AssistantStage::checkingPhone << "正在检查Zorvan"
                                       << "正在确认安装版本和自动恢复能力。";
    }
    void progressCards() {
        QFETCH(AssistantStage, stage);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QCOMPARE(progressCardFor(stage), (CardHeaderText{title, subtitle}));
    }

    void attentionCards_data() {
        QTest::addColumn<AttentionSituation>("situation");
        QTest::addColumn<int>("icon");
        QTest::addColumn<ZorvanTone>("tone");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("actionLabel");
        QTest::addColumn<QString>("actionHint");
        QTest::addColumn<std::optional<QString>>("tutorialLabel");
        QTest::addColumn<bool>("autoDetect");

        using A = AttentionSituation;
        const std::optional<QString> tutorial = QStringLiteral("打开连接教程");
        const std::optional<QString> noTutorial;
        QTest::newRow("phoneConfirmationRequired")
            << A::phoneConfirmationRequired << 0xF8CF << ZorvanTone::blue
            << "请在手机上允许 USB 调试"
            << "手机上会出现“是否允许 USB 调试”的询问。"
            << QStringList{"勾选“始终允许使用这台计算机进行调试”", "点击“允许”，然后保持手机解锁"}
            << "我已允许"
            << "↵" << tutorial << true;
        QTest::newRow("connectionUnstable")
            << A::connectionUnstable << 0xF6E5 << ZorvanTone::amber << "手机连接不稳定"
            << "请拔下数据线后重新连接，并保持手机解锁。" << QStringList{} << "重新检测"
            << "⌘R" << tutorial << true;
        QTest::newRow("unsupportedDeviceState")
            << A::unsupportedDeviceState << 0xF660 << ZorvanTone::amber << "手机当前状态无法修复"
            << "请让手机正常开机并进入桌面，然后重新连接。" << QStringList{} << "重新检测"
            << "⌘R" << noTutorial << true;
        QTest::newRow("indistinguishablePhones")
            << A::indistinguishablePhones << 0xF8CF << ZorvanTone::amber << "连接了多台相同的手机"
            << "为了避免修复错手机，请暂时只保留一台手机连接。" << QStringList{} << "重新检测"
            << "⌘R" << noTutorial << false;
    }
    void attentionCards() {
        QFETCH(AttentionSituation, situation);
        QFETCH(int, icon);
        QFETCH(ZorvanTone, tone);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QStringList, steps);
        QFETCH(QString, actionLabel);
        QFETCH(QString, actionHint);
        QFETCH(std::optional<QString>, tutorialLabel);
        QFETCH(bool, autoDetect);

        const AttentionCardContent card = attentionCardFor(situation);
        QCOMPARE(int(card.icon), icon);
        QCOMPARE(card.tone, tone);
        QCOMPARE(card.title, title);
        QCOMPARE(card.subtitle, subtitle);
        QCOMPARE(card.steps, steps);
        QCOMPARE(card.actionLabel, actionLabel);
        QCOMPARE(card.actionHint, actionHint);
        QCOMPARE(card.tutorialLabel, tutorialLabel);
        QCOMPARE(card.autoDetect, autoDetect);
    }

    // Linux's adb may not open a phone without udev rules: the computer, not the phone, is
    // what needs fixing.
    void unsupportedPhoneWithoutUsbAccess_data() {
        QTest::addColumn<QStringList>("stateWords");
        QTest::addColumn<QString>("subtitle");
        const QString udev = "电脑没有访问这部手机的权限。请安装 Android 的 udev 规则（Debian 的 "
                             "android-sdk-platform-tools-common 软件包），然后重新插拔数据线。";
        const QString boot = "请让手机正常开机并进入桌面，然后重新连接。";
        QTest::newRow("no permissions") << QStringList{"no permissions"} << udev;
        QTest::newRow("beside a phone in recovery")
            << QStringList{"recovery", "no permissions"} << udev;
        QTest::newRow("recovery") << QStringList{"recovery"} << boot;
        QTest::newRow("a state word no") << QStringList{"no"} << boot;
    }
    void unsupportedPhoneWithoutUsbAccess() {
        QFETCH(QStringList, stateWords);
        QFETCH(QString, subtitle);
        QList<PhoneDevice> devices;
        for (const QString& word : stateWords) {
            PhoneDevice device;
            device.serial = QStringLiteral("R58M%1").arg(devices.size());
            device.stateWord = word;
            devices.append(device);
        }
        const AttentionCardContent card =
            attentionCardFor(AttentionSituation::unsupportedDeviceState, devices);
        QCOMPARE(card.title, QStringLiteral("手机当前状态无法修复"));
        QCOMPARE(card.subtitle, subtitle);
        // The other situations do not change with it.
        QCOMPARE(attentionCardFor(AttentionSituation::connectionUnstable, devices),
                 attentionCardFor(AttentionSituation::connectionUnstable));
    }

    void attentionSituationOfStages() {
        QCOMPARE(attentionSituationFor(AssistantStage::phoneConfirmationRequired),
                 AttentionSituation::phoneConfirmationRequired);
        QCOMPARE(attentionSituationFor(AssistantStage::connectionUnstable),
                 AttentionSituation::connectionUnstable);
        QCOMPARE(attentionSituationFor(AssistantStage::unsupportedDeviceState),
                 AttentionSituation::unsupportedDeviceState);
    }

    void operationProgress() {
        const auto fixing = operationProgressFor(AssistantStage::fixing);
        QVERIFY(fixing);
        QCOMPARE(fixing->title, QStringLiteral("正在为Zorvan开启恢复能力"));
        QCOMPARE(fixing->subtitle, QStringLiteral("通常几秒内完成，请保持手机解锁。"));
        QCOMPARE(fixing->steps, (QList<ProgressStepText>{{"确认手机连接", ZorvanStatus::done},
                                                         {"检查Zorvan状态", ZorvanStatus::done},
                                                         {"写入修复授权", ZorvanStatus::running}}));

        const auto revoking = operationProgressFor(AssistantStage::revoking);
        QVERIFY(revoking);
        QCOMPARE(revoking->title, QStringLiteral("正在撤销自动恢复能力"));
        QCOMPARE(revoking->subtitle, QStringLiteral("请保持手机连接，完成前不要关闭助手。"));
        QCOMPARE(revoking->steps,
                 (QList<ProgressStepText>{{"确认手机连接", ZorvanStatus::done},
                                          {"检查当前授权", ZorvanStatus::done},
                                          {"撤销修复授权", ZorvanStatus::running}}));
    }

    void successHeader_data() {
        QTest::addColumn<bool>("alreadyFixed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");

        QTest::newRow("fixed now") << false << "Zorvan已开启自动恢复能力"
                                   << "修复已完成，授权状态已经过验证。之后无障碍服务被系统关闭时，"
                                      "Zorvan会尝试自动恢复。";
        QTest::newRow("already fixed") << true << "Zorvan已具备自动恢复能力"
                                       << "这台手机已经完成修复，无需重复操作。";
    }
    void successHeader() {
        QFETCH(bool, alreadyFixed);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QCOMPARE(successHeaderFor(alreadyFixed), (CardHeaderText{title, subtitle}));
    }

    void versionRows_data() {
        QTest::addColumn<std::optional<AppStatus>>("status");
        QTest::addColumn<QString>("readyText");
        QTest::addColumn<bool>("readyMonospace");
        QTest::addColumn<QString>("updateText");

        QTest::newRow("name and code")
            << version("4.6.0", 1300) << "4.6.0-1300" << true << "4.6.0-1300";
        QTest::newRow("name alone") << version("4.4.0", std::nullopt) << "4.4.0" << true << "4.4.0";
        QTest::newRow("no name") << version(std::nullopt, 1300) << "已安装" << false << "版本未知";
        QTest::newRow("blank name")
            << version(" ", std::nullopt) << "已安装" << false << "版本未知";
        QTest::newRow("no status") << std::optional<AppStatus>() << "已安装" << false << "版本未知";
    }
    void versionRows() {
        QFETCH(std::optional<AppStatus>, status);
        QFETCH(QString, readyText);
        QFETCH(bool, readyMonospace);
        QFETCH(QString, updateText);

        QCOMPARE(readyVersionRow(status), (VersionRowText{readyText, readyMonospace}));
        // The update card keeps the monospace style even for "版本未知".
        QCOMPARE(updateVersionRow(status), (VersionRowText{updateText, true}));
    }
};

QTEST_GUILESS_MAIN(StageCardsTest)
#include "tst_stage_cards.moc"
