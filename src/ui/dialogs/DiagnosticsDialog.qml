import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorvan.Assistant

// The diagnostics log over the dimmed window, with a button that copies it. Its width and the
// log's height follow the window while it is open; the log shows lines as they are logged.
// open() shows it; the close button, Escape and a click on the barrier close it.
T.Dialog {
    id: root

    property var controller: null

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: DialogViews.diagnosticsDialogWidth(windowWidth)
    height: layout.implicitHeight
    padding: 0
    modal: true
    focus: true
    closePolicy: T.Dialog.CloseOnEscape | T.Dialog.CloseOnPressOutside
    // Not drawn (the header shows it): a screen reader names the dialog by it as the focus
    // moves into it.
    title: "诊断日志"
    readonly property string description: "反馈问题时，复制下面的内容发给我们。已隐藏设备序列号和电脑用户名。"

    T.Overlay.modal: Rectangle {
        color: Theme.dialogBarrier
    }

    contentItem: DialogFrame {
        footerHeight: footer.height

        ColumnLayout {
            id: layout

            anchors.fill: parent
            spacing: 0

            DialogHeader {
                Layout.fillWidth: true
                title: "诊断日志"
                subtitle: root.description
                onClose: () => root.close()
            }

            DiagnosticsLogView {
                objectName: "logView"
                Layout.fillWidth: true
                Layout.margins: 20
                controller: root.controller
                maxHeight: DialogViews.diagnosticsLogMaxHeight(root.windowHeight)
            }

            DialogFooter {
                id: footer

                Layout.fillWidth: true
                color: "transparent"

                ZorvanButton {
                    objectName: "copyButton"
                    variant: "primary"
                    label: "复制诊断日志"
                    icon: 0xF634
                    onPressed: () => DiagnosticsActions.copyDiagnostics(T.Overlay.overlay,
                                                                        root.controller)
                }
            }
        }
    }
}
