#include "NoDeviceChecklist.h"
#include "UiTestPrinting.h"

namespace {

using S = ZorvanStatus;

std::optional<UsbPhone> phoneOnBus(quint16 vendorId, bool adbInterface) {
    return UsbPhone{vendorId, 0x0001, adbInterface, usbPhoneMakerOf(vendorId)};
}

const QString cableHint = QStringLiteral("部分充电线无法连接设备");
const QString noticeTitle = QStringLiteral("手机已打开 USB 调试，但助手无法访问它");
const QString noticeMessage = QStringLiteral(
    "请关闭其他正在连接手机的软件（例如其他手机助手或 Android Studio），然后重新插拔数据线。");

} // namespace

Q_DECLARE_METATYPE(UsbSighting)

class NoDeviceChecklistTest : public QObject {
    Q_OBJECT
private slots:
    void rows_data() {
        QTest::addColumn<UsbSighting>("usb");
        QTest::addColumn<QList<S>>("statuses");
        QTest::addColumn<QString>("cableHint");
        QTest::addColumn<bool>("notice");

        const QList<S> untouched{S::pending, S::pending, S::pending};
        const QList<S> cableOnly{S::done, S::current, S::pending};
        const QList<S> debugging{S::done, S::done, S::pending};
        QTest::newRow("bus unknown") << UsbSighting{} << untouched << cableHint << false;
        // A stale phone without a readable bus proves nothing either.
        QTest::newRow("unknown with a phone")
            << UsbSighting{false, phoneOnBus(0x2717, false), false} << untouched << cableHint
            << false;
        QTest::newRow("no phone on the bus")
            << UsbSighting{true, std::nullopt, false} << untouched << cableHint << false;
        QTest::newRow("Xiaomi charging") << UsbSighting{true, phoneOnBus(0x2717, false), false}
                                         << cableOnly << "已通过 USB 发现手机（小米）" << false;
        QTest::newRow("unknown vendor charging")
            << UsbSighting{true, phoneOnBus(0x1234, false), false} << cableOnly
            << "已通过 USB 发现手机" << false;
        QTest::newRow("debugging, first listing")
            << UsbSighting{true, phoneOnBus(0x22d9, true), false} << debugging
            << "已通过 USB 发现手机（OPPO / realme）" << false;
        QTest::newRow("debugging, unreachable")
            << UsbSighting{true, phoneOnBus(0x22d9, true), true} << debugging
            << "已通过 USB 发现手机（OPPO / realme）" << true;
    }
    void rows() {
        QFETCH(UsbSighting, usb);
        QFETCH(QList<S>, statuses);
        QFETCH(QString, cableHint);
        QFETCH(bool, notice);

        const NoDeviceChecklist checklist = noDeviceChecklistFor(usb);
        QCOMPARE(checklist.rows.size(), 3);
        QStringList shown;
        QStringList expected;
        for (const NoDeviceChecklistRow& row : checklist.rows)
            shown.append(statusName(row.status));
        for (S status : statuses)
            expected.append(statusName(status));
        QCOMPARE(shown, expected);
        QCOMPARE(checklist.rows[0].hint, cableHint);
        // The other rows keep their words; only the debugging row offers the tutorial.
        QCOMPARE(checklist.rows[1].title, QStringLiteral("打开手机的 USB 调试"));
        QCOMPARE(checklist.rows[1].hint, QStringLiteral("在开发者选项中开启，不同品牌位置不同"));
        QCOMPARE(checklist.rows[2].hint, QStringLiteral("弹窗出现时勾选“始终允许”，再点击允许"));
        QCOMPARE(checklist.rows[1].offersTutorial, true);
        QCOMPARE(checklist.rows[0].offersTutorial || checklist.rows[2].offersTutorial, false);
        if (notice)
            QCOMPARE(checklist.notice, (NoDeviceNotice{noticeTitle, noticeMessage}));
        else
            QCOMPARE(checklist.notice, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(NoDeviceChecklistTest)
#include "tst_no_device_checklist.moc"
