/*
 * Compares the per-brand setup guide, its sentences for headings and brand changes, and the choice
 * of the starting brand with literal expected values. Each slot ending in `_data` fills a table,
 * and the slot of the same name without that ending runs once per row and fetches its values by
 * column name. The helpers in the anonymous namespace build the two inputs of the starting brand:
 * an inspected phone and a phone seen on USB. Just values and strings are compared, so no window
 * is opened.
 */
#include "BrandTutorials.h"
#include "UiTestPrinting.h"

namespace {

// The optional returned here always holds a status, even for an empty manufacturer. That separates
// "inspected, maker unknown" from "nothing inspected", which startBrand_data() writes as an empty
// optional.
std::optional<AppStatus> inspectedPhone(QString manufacturer) {
    AppStatus status;
    status.device.serial = QStringLiteral("ABCDEF12");
    status.device.manufacturer = std::move(manufacturer);
    return status;
}

// A phone in charging mode on the bus, made by this vendor.
std::optional<UsbPhone> usbPhone(quint16 vendorId) {
    // The maker is looked up from the vendor id, so a row names just the id. The result holds a
    // phone whatever the lookup gives, which the row with 0x1234 relies on.
    return UsbPhone{vendorId, 0x0001, false, usbPhoneMakerOf(vendorId)};
}

} // namespace

// Declares the type to Qt's meta-type system, through which QTest stores the values of the `usb`
// column in startBrand_data().
Q_DECLARE_METATYPE(UsbSighting)

class BrandTutorialsTest : public QObject {
    Q_OBJECT
private slots:
    // `row` is the position in the list, so the order of the brands is checked along with their
    // texts.
    void table_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<PhoneBrand>("brand");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("systems");
        QTest::addColumn<QStringList>("developerSteps");
        QTest::addColumn<QStringList>("usbSteps");
        QTest::addColumn<QString>("note");

        // Both lists serve the huawei and the honor row, so editing one changes what is expected
        // of both brands.
        const QStringList huaweiDeveloper{"打开“设置 → 关于手机”。", "连续点击“版本号”约 7 次。",
                                          "按提示输入锁屏密码。"};
        const QStringList huaweiUsb{"进入“系统和更新 → 开发人员选项”。", "打开“USB 调试”。",
                                    "如果有“仅充电模式下允许 ADB 调试”，建议一并打开。"};

        // Values must be streamed in the order of the addColumn() calls above; QTest checks the
        // type of each one and stops the program on a mismatch.
        QTest::newRow("xiaomi") << 0 << PhoneBrand::xiaomi << "小米 / 红米"
                                << "MIUI / HyperOS"
                                << QStringList{"打开“设置 → 我的设备 → 全部参数与信息”。",
                                               "连续点击“MIUI 版本”或“OS 版本”约 7 次。",
                                               "看到“您现在处于开发者模式”的提示。"}
                                << QStringList{"进入“设置 → 更多设置 → 开发者选项”。",
                                               "确认“开启开发者选项”已经打开。",
                                               "打开“USB 调试”与“USB 调试（安全设置）”。"}
                                << "“USB 调试（安全设置）”必须打开，否则最后一步可能无法完成。";
        // The one brand here with four USB steps; the others have three. The two adjacent literals
        // at the end join into a single note.
        QTest::newRow("oppo: four USB steps")
            << 1 << PhoneBrand::oppo << "OPPO / 一加"
            << "ColorOS"
            << QStringList{"打开“设置 → 关于本机”。", "进入“版本信息”，连续点击“版本号”约 7 次。",
                           "按提示输入锁屏密码。"}
            << QStringList{"进入“其他设置（或系统设置）→ 开发者选项”。", "打开“USB 调试”。",
                           "打开“禁止权限监控”。", "连接电脑后，在手机上勾选“一律允许”并点击允许。"}
            << "ColorOS 16 及以上隐藏了“禁止权限监控”：先把系统语言切换为 English，再进入开发者选项"
               "打开“Disable system optimization”。";
        QTest::newRow("vivo")
            << 2 << PhoneBrand::vivo << "vivo"
            << "OriginOS"
            << QStringList{"打开“设置 → 关于手机 → 版本信息”。", "连续点击“软件版本号”约 7 次。",
                           "部分机型的入口位于“更多设置 → 关于手机”。"}
            << QStringList{"进入“系统管理（或系统管理与升级）→ 开发者选项”。", "打开“USB 调试”。",
                           "连接电脑后，将 USB 用途切换为“传输文件”，并在手机上允许调试。"}
            << "如果没有看到授权询问，请重新插拔数据线并保持手机解锁。";
        QTest::newRow("huawei") << 3 << PhoneBrand::huawei << "华为"
                                << "HarmonyOS / EMUI" << huaweiDeveloper << huaweiUsb
                                << "不同 HarmonyOS 版本的入口名称可能略有不同。";
        // Differs from the huawei row in label, systems and note, while both step lists are the
        // same objects.
        QTest::newRow("honor: huawei's steps, own systems and note")
            << 4 << PhoneBrand::honor << "荣耀"
            << "MagicOS" << huaweiDeveloper << huaweiUsb
            << "找不到入口时，可以在设置顶部搜索“开发人员选项”。";
        QTest::newRow("samsung")
            << 5 << PhoneBrand::samsung << "三星"
            << "One UI"
            << QStringList{"打开“设置 → 关于手机 → 软件信息”。", "连续点击“编译编号”约 7 次。",
                           "按提示输入锁屏密码。"}
            << QStringList{"返回设置，进入底部新出现的“开发者选项”。", "打开“USB 调试”。",
                           "连接电脑后，将 USB 用途切换为“传输文件”，并在手机上允许调试。"}
            << "开发者选项通常会出现在设置页面底部。";
        QTest::newRow("other") << 6 << PhoneBrand::other << "其他品牌"
                               << "Android"
                               << QStringList{"打开“设置 → 关于手机”。",
                                              "连续点击“版本号”约 7 次。",
                                              "看到开发者模式已开启的提示。"}
                               << QStringList{"返回设置，搜索并进入“开发者选项”。",
                                              "打开“USB 调试”。", "连接电脑后，在手机上允许调试。"}
                               << "菜单名称可能不同，可以直接在设置中搜索“USB 调试”。";
    }
    void table() {
        QFETCH(int, row);
        QFETCH(PhoneBrand, brand);
        QFETCH(QString, label);
        QFETCH(QString, systems);
        QFETCH(QStringList, developerSteps);
        QFETCH(QStringList, usbSteps);
        QFETCH(QString, note);

        // Must come before at(): a failed QCOMPARE leaves the function, so a shorter list is
        // reported here instead of being read past its end. With 7 entries, rows 0 to 6 are valid.
        QCOMPARE(brandTutorials().size(), 7);
        const BrandTutorial& tutorial = brandTutorials().at(row);
        QCOMPARE(tutorial.brand, brand);
        QCOMPARE(tutorial.label, label);
        QCOMPARE(tutorial.systems, systems);
        QCOMPARE(tutorial.developerSteps, developerSteps);
        QCOMPARE(tutorial.usbSteps, usbSteps);
        QCOMPARE(tutorial.note, note);
        // Looking the brand up must give the same entry as its position does, compared as a whole
        // value.
        QCOMPARE(tutorialFor(brand), tutorial);
    }

    // Choosing a brand changes the steps away from the focus: its first step is said.
    void choiceWords_data() {
        // The sentence is made of the label, the heading of step 1 and the first developer step,
        // each closed by "。". For honor that is "荣耀。", then "第 1 步：打开开发者模式。", then the first step
        // it shares with huawei.
        QTest::addColumn<PhoneBrand>("brand");
        QTest::addColumn<QString>("words");
        QTest::newRow("xiaomi") << PhoneBrand::xiaomi
                                << "小米 / 红米。第 1 步：打开开发者模式。打开“设置 → 我的设备 → "
                                   "全部参数与信息”。";
        QTest::newRow("honor: the steps it shares, its own label")
            << PhoneBrand::honor << "荣耀。第 1 步：打开开发者模式。打开“设置 → 关于手机”。";
        QTest::newRow("other") << PhoneBrand::other
                               << "其他品牌。第 1 步：打开开发者模式。打开“设置 → 关于手机”。";
    }
    void choiceWords() {
        QFETCH(PhoneBrand, brand);
        // QTEST compares with the current row's value in the named column, so `words` needs no
        // QFETCH.
        QTEST(brandChoiceWords(tutorialFor(brand)), "words");
    }

    // An arrow key moves the choice to the neighbouring brand, round the ends.
    void arrowNeighbours_data() {
        // `step` is 1 for down and -1 for up, counted in list order. From other at position 6, one
        // step down gives position 0, xiaomi; from xiaomi, one step up gives position 6.
        QTest::addColumn<PhoneBrand>("brand");
        QTest::addColumn<int>("step");
        QTest::addColumn<PhoneBrand>("chosen");
        QTest::newRow("down from the first") << PhoneBrand::xiaomi << 1 << PhoneBrand::oppo;
        QTest::newRow("up from the third") << PhoneBrand::vivo << -1 << PhoneBrand::oppo;
        QTest::newRow("down from the last, round to the first")
            << PhoneBrand::other << 1 << PhoneBrand::xiaomi;
        QTest::newRow("up from the first, round to the last")
            << PhoneBrand::xiaomi << -1 << PhoneBrand::other;
        // The two share their steps but stay separate positions, 3 and 4, so the choice must not
        // skip honor.
        QTest::newRow("huawei and honor are two choices")
            << PhoneBrand::huawei << 1 << PhoneBrand::honor;
    }
    void arrowNeighbours() {
        QFETCH(PhoneBrand, brand);
        QFETCH(int, step);
        QTEST(brandBeside(brand, step), "chosen");
    }

    void sectionHeadings() {
        QCOMPARE(tutorialSectionHeadingWords(1, developerSectionTitle()),
                 "第 1 步：打开开发者模式");
        QCOMPARE(tutorialSectionHeadingWords(2, usbSectionTitle()), "第 2 步：打开 USB 调试");
    }

    void startBrand_data() {
        QTest::addColumn<std::optional<AppStatus>>("appStatus");
        QTest::addColumn<UsbSighting>("usb");
        QTest::addColumn<PhoneBrand>("brand");
        QTest::addColumn<QString>("label");

        // A default-constructed sighting, for the rows in which USB must not influence the result.
        const UsbSighting nothing;
        const UsbSighting vivo{true, usbPhone(0x2d95), false};
        QTest::newRow("no phone inspected")
            << std::optional<AppStatus>() << nothing << PhoneBrand::xiaomi << "小米 / 红米";
        // Before any inspection, the maker of the phone on the cable.
        QTest::newRow("a vivo on USB")
            << std::optional<AppStatus>() << vivo << PhoneBrand::vivo << "vivo";
        // This maker is recognised but has no tutorial of its own, so the start is "other". The
        // 0x1234 row below has no known maker and falls back to xiaomi, just as with no phone at
        // all.
        QTest::newRow("a Google phone on USB")
            << std::optional<AppStatus>() << UsbSighting{true, usbPhone(0x18d1), false}
            << PhoneBrand::other << "其他品牌";
        QTest::newRow("an unknown maker on USB")
            << std::optional<AppStatus>() << UsbSighting{true, usbPhone(0x1234), false}
            << PhoneBrand::xiaomi << "小米 / 红米";
        // Both sources name a brand here, honor by inspection and vivo by USB, so the row fixes
        // which one comes first.
        QTest::newRow("the inspected phone wins")
            << inspectedPhone("HONOR") << vivo << PhoneBrand::honor << "荣耀";
        QTest::newRow("HONOR") << inspectedPhone("HONOR") << nothing << PhoneBrand::honor << "荣耀";
        // OnePlus has no entry of its own and lands on the oppo one, whose label names both
        // makers.
        QTest::newRow("OnePlus") << inspectedPhone("OnePlus") << nothing << PhoneBrand::oppo
                                 << "OPPO / 一加";
        QTest::newRow("samsung") << inspectedPhone("samsung") << nothing << PhoneBrand::samsung
                                 << "三星";
        // An inspected phone of an unknown maker starts on "other", not on xiaomi.
        QTest::newRow("Google") << inspectedPhone("Google") << nothing << PhoneBrand::other
                                << "其他品牌";
        // An inspected phone without a maker is treated like one of an unknown maker and does not
        // fall back to xiaomi.
        QTest::newRow("empty manufacturer")
            << inspectedPhone("") << nothing << PhoneBrand::other << "其他品牌";
    }
    void startBrand() {
        QFETCH(std::optional<AppStatus>, appStatus);
        QFETCH(UsbSighting, usb);
        QFETCH(PhoneBrand, brand);
        QFETCH(QString, label);
        QCOMPARE(tutorialStartBrand(appStatus, usb), brand);
        // The chosen brand must also lead to an entry, so the label is checked through the lookup.
        QCOMPARE(tutorialFor(tutorialStartBrand(appStatus, usb)).label, label);
    }
};

// Creates a QCoreApplication, so the tests run without a display. The .moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(BrandTutorialsTest)
#include "tst_brand_tutorials.moc"
