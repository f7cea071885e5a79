#include "NoDeviceChecklist.h"

NoDeviceChecklist noDeviceChecklistFor(const UsbSighting& usb) {
    NoDeviceChecklist checklist;
    checklist.rows = {
        {QStringLiteral("使用支持数据传输的数据线"), QStringLiteral("部分充电线无法连接设备"),
         ZorvanStatus::pending, false},
        {QStringLiteral("打开手机的 USB 调试"),
         QStringLiteral("在开发者选项中开启，不同品牌位置不同"), ZorvanStatus::pending, true},
        {QStringLiteral("在手机上允许这台电脑调试"),
         QStringLiteral("弹窗出现时勾选“始终允许”，再点击允许"), ZorvanStatus::pending, false},
    };
    // An unreadable bus or no phone on it proves nothing: the list stays as it is.
    if (!usb.known || !usb.phone)
        return checklist;

    NoDeviceChecklistRow& cable = checklist.rows[0];
    NoDeviceChecklistRow& debugging = checklist.rows[1];
    cable.status = ZorvanStatus::done;
    const QString maker = usbMakerLabel(*usb.phone);
    cable.hint = maker.isEmpty()
                     ? QStringLiteral("已通过 USB 发现手机")
                     : QStringLiteral("已通过 USB 发现手机（") + maker + QStringLiteral("）");
    if (!usb.phone->adbInterface) {
        debugging.status = ZorvanStatus::current;
        return checklist;
    }
    debugging.status = ZorvanStatus::done;
    if (usb.debuggingUnreachable)
        checklist.notice = NoDeviceNotice{
            QStringLiteral("手机已打开 USB 调试，但助手无法访问它"),
            QStringLiteral("请关闭其他正在连接手机的软件（例如其他手机助手或 Android "
                           "Studio），然后重新插拔数据线。")};
    return checklist;
}
