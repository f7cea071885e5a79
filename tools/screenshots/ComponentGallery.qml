import QtQuick
import Zorvan.Assistant

// Every shared component once, for screenshots in both palettes.
Rectangle {
    id: gallery

    color: Theme.windowBackground

    Row {
        x: 24
        y: 24
        spacing: 32

        Column {
            width: 420
            spacing: 16

            StageHeader {
                width: parent.width
                icon: 0xF8CF
                tone: "blue"
                title: "手机已连接，可以开始修复"
                subtitle: "修复会为Zorvan开启自动恢复能力，通常几秒钟即可完成。"
            }

            StageHeader {
                width: parent.width
                tone: "blue"
                busy: true
                title: "正在查找手机"
                subtitle: "请使用数据线连接 Android 手机。"
            }

            InfoList {
                width: parent.width

                InfoRow {
                    label: "设备"
                    value: "Xiaomi 23127PN0CC  ••••A1B2"
                }
                InfoRow {
                    label: "Zorvan"
                    value: "4.6.0-1300"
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
                InfoRow {
                    leading: StepStatusIcon {
                        status: "pending"
                    }
                    valueItem: ChecklistItemText {
                        title: "打开手机的 USB 调试"
                        hint: "在开发者选项中开启，不同品牌位置不同"
                    }
                    trailing: TutorialLink {
                        label: "查看教程"
                        onPressed: () => {}
                    }
                }
            }

            ActionBar {
                width: parent.width
                primaryLabel: "开始修复"
                primaryHint: "↵"
                primaryAction: () => {}
                secondaryLabel: "检测其他手机"
                secondaryAction: () => {}
                trailing: AutoDetectIndicator {}
            }

            ActionBar {
                width: 260
                primaryLabel: "重新检测"
                primaryHint: "⌘R"
                secondaryLabel: "打开连接教程"
                secondaryIcon: 0xF3E7
                secondaryAction: () => {}
                trailing: AutoDetectIndicator {}
            }

            NumberedSteps {
                width: parent.width
                steps: ["勾选“始终允许使用这台计算机进行调试”", "点击“允许”，然后保持手机解锁"]
            }

            StepProgressList {
                width: parent.width
                steps: [
                    { label: "确认手机连接", status: "done" },
                    { label: "检查Zorvan状态", status: "current" },
                    { label: "写入修复授权", status: "running" },
                    { label: "验证授权", status: "pending" },
                    { label: "出错的步骤", status: "error" }
                ]
            }
        }

        Column {
            width: 440
            spacing: 16

            NoticeBox {
                width: parent.width
                tone: "neutral"
                icon: 0xF44C
                message: "请先在手机应用商店或Zorvan官网安装Zorvan。安装完成后，点击下方“安装好了，重新检测”继续，无需重新打开助手。"
            }

            NoticeBox {
                width: parent.width
                tone: "amber"
                icon: 0xF6DD
                title: "注意"
                message: "“USB 调试（安全设置）”必须打开，否则最后一步可能无法完成。"
            }

            NoticeBox {
                width: parent.width
                prominent: true
                tone: "green"
                icon: 0xF7E8
                title: "接下来就交给Zorvan哦"
                message: "现在可以断开手机，并关闭 USB 调试和开发者模式，已经授予的权限不会受影响。"
            }

            Row {
                spacing: 10

                ZorvanButton {
                    label: "完成并退出"
                    shortcutHint: "↵"
                    icon: 0xF3FD
                    onPressed: () => {}
                }
                ZorvanButton {
                    label: "复制诊断日志"
                    variant: "secondary"
                    icon: 0xF634
                    onPressed: () => {}
                }
                ZorvanButton {
                    label: "重新检测"
                    shortcutHint: "⌘R"
                }
            }

            Row {
                spacing: 12

                CompactIconButton {
                    icon: 0xF78F
                    accessibilityLabel: "打开连接教程"
                    onPressed: () => {}
                }
                CompactIconButton {
                    icon: 0xF634
                    label: "复制"
                    accessibilityLabel: "复制诊断日志"
                    onPressed: () => {}
                }
                ShortcutHint {
                    text: "⌘R"
                }
                StatusBadge {
                    label: "未安装"
                    tone: "amber"
                }
                StatusBadge {
                    label: "失败"
                    tone: "red"
                    icon: 0xF655
                }
                StatusBadge {
                    label: "MIUI / HyperOS"
                    tone: "blue"
                }
            }

            Row {
                spacing: 12

                StepStatusIcon { status: "done" }
                StepStatusIcon { status: "current" }
                StepStatusIcon { status: "pending" }
                StepStatusIcon { status: "error" }
                StepStatusIcon { status: "running" }
                StepNumberBadge { number: 1 }
                StepNumberBadge { number: 2 }
                ColorDot { color: Theme.green; diameter: 7; anchors.verticalCenter: parent.verticalCenter }
                PulsingDot { color: Theme.amber; anchors.verticalCenter: parent.verticalCenter }
                Image {
                    source: "qrc:/assets/images/zorvan_auto_assistant_logo.png"
                    sourceSize: Qt.size(22, 22)
                    width: 22
                    height: 22
                    smooth: true
                }
            }

            Row {
                spacing: 6

                Repeater {
                    model: [0xF3D3, 0xF3E7, 0xF3FD, 0xF404, 0xF44C, 0xF4C8, 0xF4EB, 0xF50A, 0xF526, 0xF544,
                            0xF634, 0xF655, 0xF658, 0xF660, 0xF6DD, 0xF6E5, 0xF78F, 0xF7E8, 0xF84B, 0xF8CF]

                    Icon {
                        required property int modelData

                        codePoint: modelData
                        size: 16
                        color: Theme.primaryText
                    }
                }
            }

            TitledSection {
                width: parent.width
                title: "按以下顺序检查"
                trailing: CompactIconButton {
                    icon: 0xF634
                    label: "复制"
                    accessibilityLabel: "复制诊断日志"
                    onPressed: () => {}
                }

                BulletList {
                    items: ["确认数据线支持传输数据，而不仅是充电", "在手机通知栏中，将 USB 用途改为“传输文件”", "重新插拔数据线，或更换电脑上的 USB 接口"]
                }
            }

            CollapsibleSection {
                width: parent.width
                title: "还是检测不到手机？"
                expanded: true

                BulletList {
                    items: ["确认数据线支持传输数据", "重新插拔数据线，并更换电脑 USB 接口"]
                }
            }

            Rectangle {
                width: parent.width
                height: dialogColumn.height
                color: Theme.windowBackground
                border.color: Theme.strongBorder
                radius: 12

                Column {
                    id: dialogColumn

                    width: parent.width

                    DialogHeader {
                        width: parent.width
                        title: "连接教程"
                        subtitle: "选择手机品牌，按照步骤打开 USB 调试"
                        onClose: () => {}
                    }
                    Item {
                        width: parent.width
                        height: 24
                    }
                    DialogFooter {
                        width: parent.width
                        leading: ZorvanText {
                            text: "完成设置后，请保持手机解锁并连接电脑"
                            textStyle: "note"
                            wrapMode: Text.Wrap
                        }

                        ZorvanButton {
                            label: "设置好了，重新检测"
                            onPressed: () => {}
                        }
                    }
                }
            }
        }
    }
}
