import QtQuick
import Zorvan.Assistant

// Everything is in place: the repair can start. After a revoke the card says that it was done,
// first in its announcement and in a notice above its actions.
FullWidthColumn {
    id: root

    // {deviceName, deviceSerial, systemSummary, versionText, versionMonospace, notice}
    property var card: ({})
    property var repair: null
    property var redetect: null

    spacing: 16

    StageHeader {
        icon: 0xF8CF
        tone: "blue"
        title: "手机已连接，可以开始修复"
        subtitle: "修复会为Zorvan开启自动恢复能力，通常几秒钟即可完成。"
        phoneName: root.card.deviceName || ""
        news: root.card.notice || ""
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
            valueItem: OneLineText {
                objectName: "appVersion"
                text: root.card.versionText || ""
                textStyle: root.card.versionMonospace ? "mono" : "base"
                color: Theme.primaryText
            }
            trailing: StatusBadge {
                label: "满足要求"
                tone: "green"
                icon: 0xF3FD
            }
        }

        InfoRow {
            label: "自动恢复"
            value: "尚未开启"
            trailing: StatusBadge {
                label: "待修复"
                tone: "neutral"
            }
        }
    }

    NoticeBox {
        objectName: "notice"
        visible: message !== ""
        tone: "green"
        icon: 0xF3FD
        message: root.card.notice || ""
    }

    ActionBar {
        objectName: "actionBar"
        primaryLabel: "开始修复"
        primaryHint: "↵"
        primaryAction: root.repair
        secondaryLabel: "检测其他手机"
        secondaryAction: root.redetect
    }
}
