#include "FailureAdvice.h"
#include "UiTestPrinting.h"

namespace {

const QString xiaomiSetting = QStringLiteral("“USB 调试（安全设置）”");
const QString xiaomiMessage =
    QStringLiteral("小米手机需要额外打开“USB 调试（安全设置）”，打开后再试一次即可。");
const QStringList xiaomiSteps{"进入“设置 → 更多设置 → 开发者选项”",
                              "打开“USB 调试（安全设置）”，如提示登录小米账号请按提示完成",
                              "拔掉数据线重新连接，然后回到助手重新修复"};

const QString oppoSetting = QStringLiteral("“禁止权限监控”");
const QString oppoMessage =
    QStringLiteral("OPPO / 一加手机需要额外打开“禁止权限监控”，打开后再试一次即可。");
const QStringList oppoSteps{"进入“设置 → 其他设置（或系统设置）→ 开发者选项”",
                            "打开“禁止权限监控”；找不到时，先把系统语言切换为 English，再打开"
                            "“Disable system optimization”",
                            "拔掉数据线重新连接，然后回到助手重新修复"};

const QString englishSetting = QStringLiteral("“Disable system optimization”");
const QString hiddenSwitch =
    QStringLiteral(" 隐藏了授权所需的开关，需要先把系统语言切换为 English 才能找到。");
const QStringList englishSteps{"在手机设置中把系统语言切换为 English",
                               "进入开发者选项（Developer options），打开“Disable system "
                               "optimization”",
                               "拔掉数据线重新连接，然后回到助手重新修复",
                               "修复完成后，可以把系统语言改回中文"};

const QStringList grantGenericSteps{"确认开发者选项中的 USB 调试仍然开启",
                                    "保持手机解锁，并在手机上允许这台电脑调试",
                                    "返回助手后重新执行修复"};
const QStringList connectionSteps{"保持手机解锁，重新插拔数据线", "确认 USB 用途仍为“传输文件”",
                                  "确认开发者选项中的 USB 调试仍然开启"};
const QStringList unknownSteps{"保持手机解锁，并确认数据线连接正常",
                               "重新检测；如果仍然失败，请复制诊断日志联系我们"};

const BrandNote xiaomiNote{xiaomiSetting, xiaomiMessage, xiaomiSteps};
const BrandNote oppoNote{oppoSetting, oppoMessage, oppoSteps};

std::optional<AppStatus> inspectedPhone(QString manufacturer, std::optional<RomInfo> rom) {
    AppStatus status;
    status.device.serial = QStringLiteral("ABCDEF12");
    status.device.manufacturer = std::move(manufacturer);
    status.device.rom = std::move(rom);
    return status;
}

std::optional<AssistantFailure> failureOf(AssistantErrorCode code) {
    return AssistantFailure{code, QStringLiteral("标题-") + errorCodeName(code),
                            QStringLiteral("说明-") + errorCodeName(code), QString()};
}

} // namespace

class FailureAdviceTest : public QObject {
    Q_OBJECT
private slots:
    void brandNote_data() {
        QTest::addColumn<PhoneBrand>("brand");
        QTest::addColumn<std::optional<RomInfo>>("rom");
        QTest::addColumn<std::optional<BrandNote>>("note");

        using B = PhoneBrand;
        const std::optional<RomInfo> noRom;
        const std::optional<BrandNote> noNote;
        auto rom = [](const char* name, std::optional<qint64> major) {
            return std::optional(RomInfo{QString::fromLatin1(name), major});
        };

        QTest::newRow("xiaomi") << B::xiaomi << noRom << std::optional(xiaomiNote);
        QTest::newRow("xiaomi on HyperOS")
            << B::xiaomi << rom("HyperOS", 2) << std::optional(xiaomiNote);
        QTest::newRow("oppo on ColorOS 16")
            << B::oppo << rom("ColorOS", 16)
            << std::optional(BrandNote{englishSetting, "ColorOS 16" + hiddenSwitch, englishSteps});
        QTest::newRow("oppo on ColorOS 17")
            << B::oppo << rom("ColorOS", 17)
            << std::optional(BrandNote{englishSetting, "ColorOS 17" + hiddenSwitch, englishSteps});
        QTest::newRow("oppo on ColorOS 15")
            << B::oppo << rom("ColorOS", 15) << std::optional(oppoNote);
        QTest::newRow("oppo on ColorOS without a major version")
            << B::oppo << rom("ColorOS", std::nullopt) << std::optional(oppoNote);
        QTest::newRow("oppo without ROM") << B::oppo << noRom << std::optional(oppoNote);
        QTest::newRow("oppo on another ROM 16")
            << B::oppo << rom("MIUI", 16) << std::optional(oppoNote);
        QTest::newRow("vivo") << B::vivo << noRom << noNote;
        QTest::newRow("vivo on ColorOS 16") << B::vivo << rom("ColorOS", 16) << noNote;
        QTest::newRow("huawei") << B::huawei << noRom << noNote;
        QTest::newRow("honor") << B::honor << noRom << noNote;
        QTest::newRow("samsung") << B::samsung << noRom << noNote;
        QTest::newRow("other") << B::other << noRom << noNote;
    }
    void brandNote() {
        QFETCH(PhoneBrand, brand);
        QFETCH(std::optional<RomInfo>, rom);
        QFETCH(std::optional<BrandNote>, note);

        const std::optional<BrandNote> actual = brandNoteFor(brand, rom);
        QCOMPARE(actual.has_value(), note.has_value());
        if (!note)
            return;
        QCOMPARE(actual->settingName, note->settingName);
        QCOMPARE(actual->message, note->message);
        QCOMPARE(actual->steps, note->steps);
    }

    void checklist_data() {
        QTest::addColumn<std::optional<AssistantErrorCode>>("code");
        QTest::addColumn<std::optional<BrandNote>>("note");
        QTest::addColumn<QStringList>("checklist");

        using C = AssistantErrorCode;
        const std::optional<BrandNote> noNote;
        const QStringList restart{"关闭并重新打开Zorvan Auto 助手",
                                  "如果仍然失败，请复制下方诊断日志联系我们"};

        QTest::newRow("adbUnavailable") << std::optional(C::adbUnavailable) << noNote << restart;
        QTest::newRow("adbServerFailed, note ignored")
            << std::optional(C::adbServerFailed) << std::optional(xiaomiNote) << restart;
        QTest::newRow("grantRejected with the xiaomi note")
            << std::optional(C::grantRejected) << std::optional(xiaomiNote) << xiaomiSteps;
        QTest::newRow("grantRejected with the oppo note")
            << std::optional(C::grantRejected) << std::optional(oppoNote) << oppoSteps;
        QTest::newRow("grantRejected without a note")
            << std::optional(C::grantRejected) << noNote << grantGenericSteps;
        QTest::newRow("verificationFailed with the xiaomi note")
            << std::optional(C::verificationFailed) << std::optional(xiaomiNote)
            << QStringList{"保持手机解锁和数据线连接", "确认“USB 调试（安全设置）”仍然开启",
                           "返回助手后重新执行修复"};
        QTest::newRow("verificationFailed with the oppo note")
            << std::optional(C::verificationFailed) << std::optional(oppoNote)
            << QStringList{"保持手机解锁和数据线连接", "确认“禁止权限监控”仍然开启",
                           "返回助手后重新执行修复"};
        QTest::newRow("verificationFailed without a note")
            << std::optional(C::verificationFailed) << noNote
            << QStringList{"保持手机解锁和数据线连接", "返回助手后重新执行修复"};
        QTest::newRow("timeout") << std::optional(C::timeout) << std::optional(xiaomiNote)
                                 << connectionSteps;
        QTest::newRow("transportLost")
            << std::optional(C::transportLost) << noNote << connectionSteps;
        QTest::newRow("packageMissing")
            << std::optional(C::packageMissing) << noNote
            << QStringList{"确认手机上已经安装Zorvan", "安装完成后重新检测"};
        QTest::newRow("permissionNotDeclared")
            << std::optional(C::permissionNotDeclared) << noNote
            << QStringList{"将Zorvan更新到 4.5.1-1212 或更高版本", "更新完成后重新检测"};
        QTest::newRow("unknown") << std::optional(C::unknown) << std::optional(oppoNote)
                                 << unknownSteps;
        QTest::newRow("no failure") << std::optional<C>() << noNote << unknownSteps;
    }
    void checklist() {
        QFETCH(std::optional<AssistantErrorCode>, code);
        QFETCH(std::optional<BrandNote>, note);
        QFETCH(QStringList, checklist);
        QCOMPARE(failureChecklistFor(code, note), checklist);
    }

    void actionsPerCode_data() {
        QTest::addColumn<std::optional<AssistantErrorCode>>("code");
        QTest::addColumn<bool>("offersTutorial");
        QTest::addColumn<ShortcutAction>("retry");

        using C = AssistantErrorCode;
        using A = ShortcutAction;
        QTest::newRow("adbUnavailable") << std::optional(C::adbUnavailable) << false << A::start;
        QTest::newRow("adbServerFailed")
            << std::optional(C::adbServerFailed) << false << A::refresh;
        QTest::newRow("transportLost") << std::optional(C::transportLost) << true << A::refresh;
        QTest::newRow("packageMissing") << std::optional(C::packageMissing) << false << A::refresh;
        QTest::newRow("permissionNotDeclared")
            << std::optional(C::permissionNotDeclared) << false << A::refresh;
        QTest::newRow("grantRejected") << std::optional(C::grantRejected) << true << A::refresh;
        QTest::newRow("verificationFailed")
            << std::optional(C::verificationFailed) << true << A::refresh;
        QTest::newRow("timeout") << std::optional(C::timeout) << true << A::refresh;
        QTest::newRow("unknown") << std::optional(C::unknown) << false << A::refresh;
        QTest::newRow("no failure") << std::optional<C>() << false << A::refresh;
    }
    void actionsPerCode() {
        QFETCH(std::optional<AssistantErrorCode>, code);
        QFETCH(bool, offersTutorial);
        QFETCH(ShortcutAction, retry);
        QCOMPARE(failureOffersTutorial(code), offersTutorial);
        QCOMPARE(failureRetryAction(code), retry);
    }

    void card_data() {
        QTest::addColumn<std::optional<AssistantFailure>>("failure");
        QTest::addColumn<std::optional<AppStatus>>("appStatus");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("checklist");
        QTest::addColumn<bool>("offersTutorial");
        QTest::addColumn<ShortcutAction>("retry");

        using C = AssistantErrorCode;
        using A = ShortcutAction;
        const std::optional<AppStatus> noPhone;
        const auto xiaomi = inspectedPhone("Xiaomi", RomInfo{"HyperOS", 2});
        const auto oppo16 = inspectedPhone("OPPO", RomInfo{"ColorOS", 16});
        const auto oppo15 = inspectedPhone("OnePlus", RomInfo{"ColorOS", 15});
        const auto vivo = inspectedPhone("vivo", std::nullopt);

        QTest::newRow("grantRejected on a Xiaomi phone")
            << failureOf(C::grantRejected) << xiaomi << "标题-grantRejected" << xiaomiMessage
            << xiaomiSteps << true << A::refresh;
        QTest::newRow("grantRejected on ColorOS 16")
            << failureOf(C::grantRejected) << oppo16 << "标题-grantRejected"
            << "ColorOS 16" + hiddenSwitch << englishSteps << true << A::refresh;
        QTest::newRow("grantRejected on ColorOS 15")
            << failureOf(C::grantRejected) << oppo15 << "标题-grantRejected" << oppoMessage
            << oppoSteps << true << A::refresh;
        QTest::newRow("grantRejected on a vivo phone")
            << failureOf(C::grantRejected) << vivo << "标题-grantRejected"
            << "说明-grantRejected" << grantGenericSteps << true << A::refresh;
        QTest::newRow("grantRejected before any inspection")
            << failureOf(C::grantRejected) << noPhone << "标题-grantRejected"
            << "说明-grantRejected" << grantGenericSteps << true << A::refresh;
        // Only a rejected grant takes the note's message; the checklist still uses the note.
        QTest::newRow("verificationFailed on a Xiaomi phone")
            << failureOf(C::verificationFailed) << xiaomi << "标题-verificationFailed"
            << "说明-verificationFailed"
            << QStringList{"保持手机解锁和数据线连接", "确认“USB 调试（安全设置）”仍然开启",
                           "返回助手后重新执行修复"}
            << true << A::refresh;
        QTest::newRow("verificationFailed on a vivo phone")
            << failureOf(C::verificationFailed) << vivo << "标题-verificationFailed"
            << "说明-verificationFailed"
            << QStringList{"保持手机解锁和数据线连接", "返回助手后重新执行修复"} << true
            << A::refresh;
        QTest::newRow("timeout on a Xiaomi phone")
            << failureOf(C::timeout) << xiaomi << "标题-timeout"
            << "说明-timeout" << connectionSteps << true << A::refresh;
        QTest::newRow("adbUnavailable at start-up")
            << failureOf(C::adbUnavailable) << noPhone << "标题-adbUnavailable"
            << "说明-adbUnavailable"
            << QStringList{"关闭并重新打开Zorvan Auto 助手",
                           "如果仍然失败，请复制下方诊断日志联系我们"}
            << false << A::start;
        QTest::newRow("unknown") << failureOf(C::unknown) << vivo << "标题-unknown"
                                 << "说明-unknown" << unknownSteps << false << A::refresh;
        QTest::newRow("no failure record")
            << std::optional<AssistantFailure>() << noPhone << "暂时无法完成修复"
            << "请恢复手机连接后重新检测。" << unknownSteps << false << A::refresh;
        QTest::newRow("no failure record, Xiaomi phone known")
            << std::optional<AssistantFailure>() << xiaomi << "暂时无法完成修复"
            << "请恢复手机连接后重新检测。" << unknownSteps << false << A::refresh;
    }
    void card() {
        QFETCH(std::optional<AssistantFailure>, failure);
        QFETCH(std::optional<AppStatus>, appStatus);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QStringList, checklist);
        QFETCH(bool, offersTutorial);
        QFETCH(ShortcutAction, retry);

        const FailureCardContent card = failureCardFor(failure, appStatus);
        QCOMPARE(card.title, title);
        QCOMPARE(card.message, message);
        QCOMPARE(card.checklist, checklist);
        QCOMPARE(card.offersTutorial, offersTutorial);
        QCOMPARE(card.retryAction, retry);
    }
};

QTEST_GUILESS_MAIN(FailureAdviceTest)
#include "tst_failure_advice.moc"
