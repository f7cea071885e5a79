import QtQuick
import Zorvan.Assistant

// The Zorvan app is too old, or does not declare the permission.
FullWidthColumn {
    id: root

    // {deviceName, deviceSerial, versionText, minimumVersion}
    property var card: ({})
    property var redetect: null

    spacing: 16

    StageHeader {
        icon: 0xF526
        tone: "amber"
        title: "请将Zorvan更新到新版本"
        subtitle: "当前版本暂不支持自动恢复能力，更新后才能继续修复。"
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
            label: "当前版本"
            valueItem: ZorvanText {
                objectName: "currentVersion"
                text: root.card.versionText || ""
                textStyle: "mono"
                color: Theme.primaryText
                wrapMode: Text.WrapAnywhere
                elide: Text.ElideRight
                maximumLineCount: 2
            }
            trailing: StatusBadge {
                label: "需要更新"
                tone: "amber"
            }
        }

        InfoRow {
            label: "最低支持"
            valueItem: OneLineText {
                text: root.card.minimumVersion || ""
                textStyle: "mono"
                color: Theme.primaryText
            }
        }
    }

    NoticeBox {
        id: noticeBox

        tone: "neutral"
        icon: 0xF44C
        message: "请在手机应用商店或Zorvan官网更新Zorvan，无需重新连接手机或重启本助手。"
    }

    ActionBar {
        objectName: "actionBar"
        primaryLabel: "更新好了，重新检测"
        primaryHint: "↵"
        primaryAction: root.redetect
    }
}
