import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zorvan.Assistant

// The alert that guards the revoke. "取消" finishes it with false, the destructive "确认撤销"
// with true; neither is the default action, so Return does nothing until one has the focus.
// A click outside does not close it; Escape closes it without a result (no finished signal).
// A screen reader also hears which phone it acts on.
T.Dialog {
    id: root

    signal finished(bool result)

    function finish(result) {
        close();
        finished(result);
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 280
    height: layout.implicitHeight
    padding: 0
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape
    // A screen reader names the dialog by it as the focus moves into it.
    title: "撤销修复能力？"
    readonly property string message: "撤销后，Zorvan将不能自动恢复异常关闭的无障碍服务。"
    // The phone the revoke acts on, as the card names it.
    property string phoneName: ""
    property string maskedSerial: ""
    readonly property string description: DialogViews.revokeConfirmationDescription(
        message, phoneName, maskedSerial)

    T.Overlay.modal: Rectangle {
        color: Theme.dialogBarrier
    }

    background: Rectangle {
        radius: 14
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.strongBorder
    }

    contentItem: ColumnLayout {
        id: layout

        spacing: 0

        ZorvanText {
            objectName: "title"
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: root.title
            fontSize: 15
            fontWeight: 600
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        ZorvanText {
            objectName: "message"
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 18
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: root.message
            fontSize: 12.5
            color: Theme.secondaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 1
            Layout.rightMargin: 1
            implicitHeight: 1
            color: Theme.divider
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            AlertAction {
                objectName: "cancelButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "取消"
                textColor: Theme.accent
                onPressed: () => root.finish(false)
            }

            Rectangle {
                implicitWidth: 1
                Layout.fillHeight: true
                color: Theme.divider
            }

            AlertAction {
                objectName: "confirmButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "确认撤销"
                textColor: Theme.red
                onPressed: () => root.finish(true)
            }
        }
    }

    component AlertAction: PressableSurface {
        id: action

        property string label
        property color textColor

        accessibilityLabel: label
        implicitHeight: 44

        Rectangle {
            anchors.fill: parent
            anchors.margins: 4
            radius: 9
            color: action.hovered ? Theme.mutedFill : "transparent"
            border.width: action.focused ? 1.5 : 0
            border.color: Theme.accent
        }

        ZorvanText {
            anchors.centerIn: parent
            text: action.label
            fontSize: 14
            color: action.textColor
        }
    }
}
