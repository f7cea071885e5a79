import QtQuick
import Zorvan.Assistant

// The permission is granted, by this repair or before it: the way out, and the advanced
// options below.
FullWidthColumn {
    id: root

    // {title, subtitle, alreadyFixed, deviceName, deviceSerial}
    property var card: ({})
    property QtObject controller: null
    property var quitApplication: null
    property var redetect: null

    spacing: 16

    StageHeader {
        icon: 0xF3FD
        tone: "green"
        title: root.card.title || ""
        subtitle: root.card.subtitle || ""
        phoneName: root.card.deviceName || ""
        notice: Accessibility.headerWords(noticeBox.title, noticeBox.message)
        spaceBelow: 4
    }

    InfoList {
        objectName: "facts"

        InfoRow {
            label: "设备"
            valueItem: PhoneNameLine {
                name: root.card.deviceName || ""
                maskedSerial: root.card.deviceSerial || ""
            }
        }

        InfoRow {
            label: "自动恢复"
            value: "已开启"
            trailing: StatusBadge {
                label: "已验证"
                tone: "green"
                icon: 0xF3FD
            }
        }

        InfoRow {
            label: "在Zorvan中确认"
            value: "设置 → 自动记账 → 高级修复，显示“已授权”"
        }
    }

    NoticeBox {
        id: noticeBox

        prominent: true
        tone: "green"
        icon: 0xF7E8
        title: "接下来就交给Zorvan哦"
        message: "现在可以断开手机，并关闭 USB 调试和开发者模式，已经授予的权限不会受影响。这个助手也完成使命啦，不再需要时可以直接删除。"
    }

    ActionBar {
        objectName: "actionBar"
        primaryLabel: "完成并退出"
        primaryHint: "↵"
        primaryAction: root.quitApplication
        secondaryLabel: "检测其他手机"
        secondaryAction: root.redetect
    }

    AdvancedOptions {
        objectName: "advancedOptions"
        topPadding: 8
        controller: root.controller
        phoneName: root.card.deviceName || ""
        maskedSerial: root.card.deviceSerial || ""
    }
}
