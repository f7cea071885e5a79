import QtQuick
import Zorvan.Assistant

// The phone is connected but the Zorvan app is not installed for its user.
FullWidthColumn {
    id: root

    // {deviceName, deviceSerial, systemSummary}
    property var card: ({})
    property var redetect: null

    spacing: 16

    StageHeader {
        icon: 0xF4EB
        tone: "amber"
        title: "请先在手机上安装Zorvan"
        subtitle: "手机已经连接成功，但没有检测到Zorvan App。"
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
            label: "系统"
            valueItem: OneLineText {
                text: root.card.systemSummary || ""
            }
        }

        InfoRow {
            label: "Zorvan"
            value: "没有检测到Zorvan"
            trailing: StatusBadge {
                label: "未安装"
                tone: "amber"
            }
        }
    }

    NoticeBox {
        id: noticeBox

        tone: "neutral"
        icon: 0xF44C
        message: "请先在手机应用商店或Zorvan官网安装Zorvan。安装完成后，点击下方“安装好了，重新检测”继续，无需重新打开助手。"
    }

    ActionBar {
        objectName: "actionBar"
        primaryLabel: "安装好了，重新检测"
        primaryHint: "↵"
        primaryAction: root.redetect
    }
}
