#include "BrandTutorials.h"

#include "PhoneIdentity.h"
#include "SpokenText.h"

namespace {

QList<BrandTutorial> makeBrandTutorials() {
    // Huawei and Honor phones share the same settings layout.
    const QStringList huaweiDeveloperSteps{
        QStringLiteral("打开“设置 → 关于手机”。"),
        QStringLiteral("连续点击“版本号”约 7 次。"),
        QStringLiteral("按提示输入锁屏密码。"),
    };
    const QStringList huaweiUsbSteps{
        QStringLiteral("进入“系统和更新 → 开发人员选项”。"),
        QStringLiteral("打开“USB 调试”。"),
        QStringLiteral("如果有“仅充电模式下允许 ADB 调试”，建议一并打开。"),
    };
    return {
        {PhoneBrand::xiaomi,
         QStringLiteral("小米 / 红米"),
         QStringLiteral("MIUI / HyperOS"),
         {QStringLiteral("打开“设置 → 我的设备 → 全部参数与信息”。"),
          QStringLiteral("连续点击“MIUI 版本”或“OS 版本”约 7 次。"),
          QStringLiteral("看到“您现在处于开发者模式”的提示。")},
         {QStringLiteral("进入“设置 → 更多设置 → 开发者选项”。"),
          QStringLiteral("确认“开启开发者选项”已经打开。"),
          QStringLiteral("打开“USB 调试”与“USB 调试（安全设置）”。")},
         QStringLiteral("“USB 调试（安全设置）”必须打开，否则最后一步可能无法完成。")},
        {PhoneBrand::oppo,
         QStringLiteral("OPPO / 一加"),
         QStringLiteral("ColorOS"),
         {QStringLiteral("打开“设置 → 关于本机”。"),
          QStringLiteral("进入“版本信息”，连续点击“版本号”约 7 次。"),
          QStringLiteral("按提示输入锁屏密码。")},
         {QStringLiteral("进入“其他设置（或系统设置）→ 开发者选项”。"),
          QStringLiteral("打开“USB 调试”。"), QStringLiteral("打开“禁止权限监控”。"),
          QStringLiteral("连接电脑后，在手机上勾选“一律允许”并点击允许。")},
         QStringLiteral("ColorOS 16 及以上隐藏了“禁止权限监控”：先把系统语言切换为 English，再进入"
                        "开发者选项打开“Disable system optimization”。")},
        {PhoneBrand::vivo,
         QStringLiteral("vivo"),
         QStringLiteral("OriginOS"),
         {QStringLiteral("打开“设置 → 关于手机 → 版本信息”。"),
          QStringLiteral("连续点击“软件版本号”约 7 次。"),
          QStringLiteral("部分机型的入口位于“更多设置 → 关于手机”。")},
         {QStringLiteral("进入“系统管理（或系统管理与升级）→ 开发者选项”。"),
          QStringLiteral("打开“USB 调试”。"),
          QStringLiteral("连接电脑后，将 USB 用途切换为“传输文件”，并在手机上允许调试。")},
         QStringLiteral("如果没有看到授权询问，请重新插拔数据线并保持手机解锁。")},
        {PhoneBrand::huawei, QStringLiteral("华为"), QStringLiteral("HarmonyOS / EMUI"),
         huaweiDeveloperSteps, huaweiUsbSteps,
         QStringLiteral("不同 HarmonyOS 版本的入口名称可能略有不同。")},
        {PhoneBrand::honor, QStringLiteral("荣耀"), QStringLiteral("MagicOS"), huaweiDeveloperSteps,
         huaweiUsbSteps, QStringLiteral("找不到入口时，可以在设置顶部搜索“开发人员选项”。")},
        {PhoneBrand::samsung,
         QStringLiteral("三星"),
         QStringLiteral("One UI"),
         {QStringLiteral("打开“设置 → 关于手机 → 软件信息”。"),
          QStringLiteral("连续点击“编译编号”约 7 次。"), QStringLiteral("按提示输入锁屏密码。")},
         {QStringLiteral("返回设置，进入底部新出现的“开发者选项”。"),
          QStringLiteral("打开“USB 调试”。"),
          QStringLiteral("连接电脑后，将 USB 用途切换为“传输文件”，并在手机上允许调试。")},
         QStringLiteral("开发者选项通常会出现在设置页面底部。")},
        {PhoneBrand::other,
         QStringLiteral("其他品牌"),
         QStringLiteral("Android"),
         {QStringLiteral("打开“设置 → 关于手机”。"), QStringLiteral("连续点击“版本号”约 7 次。"),
          QStringLiteral("看到开发者模式已开启的提示。")},
         {QStringLiteral("返回设置，搜索并进入“开发者选项”。"), QStringLiteral("打开“USB 调试”。"),
          QStringLiteral("连接电脑后，在手机上允许调试。")},
         QStringLiteral("菜单名称可能不同，可以直接在设置中搜索“USB 调试”。")},
    };
}

} // namespace

const QList<BrandTutorial>& brandTutorials() {
    static const QList<BrandTutorial> tutorials = makeBrandTutorials();
    return tutorials;
}

PhoneBrand brandBeside(PhoneBrand brand, int step) {
    const QList<BrandTutorial>& tutorials = brandTutorials();
    const auto count = int(tutorials.size());
    int at = 0;
    for (int i = 0; i < count; ++i) {
        if (tutorials[i].brand == brand)
            at = i;
    }
    return tutorials[((at + step) % count + count) % count].brand;
}

const BrandTutorial& tutorialFor(PhoneBrand brand) {
    const QList<BrandTutorial>& tutorials = brandTutorials();
    for (const BrandTutorial& tutorial : tutorials) {
        if (tutorial.brand == brand)
            return tutorial;
    }
    return tutorials.last(); // "other": unreachable while every brand has a row
}

PhoneBrand tutorialStartBrand(const std::optional<AppStatus>& appStatus, const UsbSighting& usb) {
    if (appStatus)
        return brandFromManufacturer(appStatus->device.manufacturer);
    if (usb.known && usb.phone && usb.phone->maker)
        return usb.phone->maker->brand;
    return PhoneBrand::xiaomi;
}

QString developerSectionTitle() {
    return QStringLiteral("打开开发者模式");
}

QString usbSectionTitle() {
    return QStringLiteral("打开 USB 调试");
}

QString tutorialSectionHeadingWords(int number, const QString& title) {
    return rowWords({stepNumberWords(number), {}, title, {}});
}

QString brandChoiceWords(const BrandTutorial& tutorial) {
    const QString firstStep = tutorial.developerSteps.value(0);
    return headerWords(
        tutorial.label,
        headerWords(tutorialSectionHeadingWords(1, developerSectionTitle()), firstStep));
}
