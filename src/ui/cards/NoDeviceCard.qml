import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// No phone yet: what to check, the re-detect button, the controller's notice after a manual
// re-detect that still found nothing, and more hints behind a collapsed section.
FullWidthColumn {
    id: root

    property string notice: ""
    property var redetect: null
    property var openTutorial: null

    spacing: 16

    StageHeader {
        icon: 0xF8CF
        tone: "neutral"
        title: "连接你的 Android 手机"
        subtitle: "使用数据线连接电脑。识别成功后，会自动进入下一步。"
        spaceBelow: 4
    }

    InfoList {
        objectName: "checklist"

        InfoRow {
            leading: StepStatusIcon {
                status: "pending"
            }
            valueItem: ChecklistItemText {
                title: "使用支持数据传输的数据线"
                hint: "部分充电线无法连接设备"
            }
        }

        InfoRow {
            leading: StepStatusIcon {
                status: "pending"
            }
            valueItem: ChecklistItemText {
                title: "打开手机的 USB 调试"
                hint: "在开发者选项中开启，不同品牌位置不同"
            }
            trailing: TutorialLink {
                objectName: "checklistTutorialLink"
                label: "查看教程"
                onPressed: root.openTutorial
            }
        }

        InfoRow {
            leading: StepStatusIcon {
                status: "pending"
            }
            valueItem: ChecklistItemText {
                title: "在手机上允许这台电脑调试"
                hint: "弹窗出现时勾选“始终允许”，再点击允许"
            }
        }
    }

    ActionBar {
        objectName: "actionBar"
        primaryLabel: "重新检测"
        primaryHint: "⌘R"
        primaryAction: root.redetect
        trailing: AutoDetectIndicator {
            objectName: "autoDetectIndicator"
        }
    }

    RowLayout {
        objectName: "notice"
        visible: root.notice !== ""
        spacing: 6

        Icon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: (noticeText.lineHeight - size) / 2
            codePoint: 0xF658
            size: 14
            color: Theme.red
        }

        ZorvanText {
            id: noticeText

            objectName: "noticeText"
            // Read as soon as it appears.
            Accessible.role: Accessible.AlertMessage
            Layout.fillWidth: true
            text: root.notice
            textStyle: "pill"
            color: Theme.red
            wrapMode: Text.Wrap
        }
    }

    // Made anew each time the card is shown, so it starts collapsed.
    CollapsibleSection {
        objectName: "troubleshooting"
        title: "还是检测不到手机？"

        BulletList {
            items: ["确认数据线支持传输数据，而不仅是充电", "在手机通知栏中，将 USB 用途改为“传输文件”", "重新插拔数据线，或更换电脑上的 USB 接口"]
        }
    }
}
