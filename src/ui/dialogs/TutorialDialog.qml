import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorvan.Assistant

// The connection tutorial over the dimmed window. open() shows it on startBrand (a brand name
// such as "xiaomi"); the brand chosen inside is forgotten when it closes. Its main button
// closes it first and then calls redetect, the controller's manual refresh, which the
// controller ignores while busy. The close button, Escape and a click on the barrier close it.
T.Dialog {
    id: root

    property string startBrand: "xiaomi"
    property var redetect: null

    readonly property size dialogSize: DialogViews.tutorialDialogSize(parent ? parent.width : 0,
                                                                      parent ? parent.height : 0)

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: dialogSize.width
    height: dialogSize.height
    padding: 0
    modal: true
    focus: true
    closePolicy: T.Dialog.CloseOnEscape | T.Dialog.CloseOnPressOutside
    // Not drawn (the header shows it): a screen reader names the dialog by it as the focus
    // moves into it.
    title: "连接教程"
    readonly property string description: "选择手机品牌，按照步骤打开 USB 调试"

    T.Overlay.modal: Rectangle {
        color: Theme.dialogBarrier
    }

    // A soft shadow, black at alpha 0x29, 12 below, blurred over 40: stacked translucent
    // rounded rectangles that grow from inside the panel outwards. A blurred Canvas looks the
    // same but takes seconds to paint in the software renderer, on every resize.
    background: Item {
        Repeater {
            model: 13

            Rectangle {
                required property int index
                readonly property real grow: -20 + index * 5

                x: -grow
                y: 12 - grow
                width: parent.width + 2 * grow
                height: parent.height + 2 * grow
                radius: 12 + Math.max(0, grow)
                color: Qt.rgba(0, 0, 0, 0x29 / 255 / 13)
            }
        }
    }

    contentItem: DialogFrame {
        footerHeight: footer.height

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            DialogHeader {
                Layout.fillWidth: true
                title: "连接教程"
                subtitle: root.description
                onClose: () => root.close()
            }

            // Made on every opening, so that each one starts on startBrand at the top.
            Loader {
                id: panelLoader

                Layout.fillWidth: true
                Layout.fillHeight: true
                active: root.visible
                sourceComponent: TutorialPanel {
                    objectName: "tutorialPanel"
                    startBrand: root.startBrand
                }
            }

            DialogFooter {
                id: footer

                Layout.fillWidth: true
                color: "transparent"
                leading: ZorvanText {
                    id: footerNote

                    text: "完成设置后，请保持手机解锁并连接电脑"
                    textStyle: "note"
                    wrapMode: Text.Wrap
                }

                ZorvanButton {
                    objectName: "redetectButton"
                    variant: "primary"
                    label: "设置好了，重新检测"
                    // The footer's note is read with the button it stands beside.
                    note: footerNote.text
                    onPressed: () => {
                        root.close();
                        if (typeof root.redetect === "function")
                            root.redetect();
                    }
                }
            }
        }
    }
}
