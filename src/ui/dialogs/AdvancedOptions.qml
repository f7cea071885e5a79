import QtQuick
import QtQuick.Templates as T
import Zorvan.Assistant

// The success card's collapsed "高级选项": copy the diagnostics log, or take the repair back
// after a confirmation. The revoke is offered only while the controller is idle.
CollapsibleSection {
    id: root

    property var controller: null
    // The phone the revoke would act on, as the card names it.
    property string phoneName: ""
    property string maskedSerial: ""

    // Shows the confirmation; only its "确认撤销" runs the revoke.
    function confirmRevoke() {
        confirmDialog.open();
    }

    function finishRevoke(confirmed) {
        if (confirmed && root.controller)
            root.controller.revoke();
    }

    title: "高级选项"

    Flow {
        spacing: 8

        ZorvanButton {
            objectName: "copyButton"
            variant: "secondary"
            label: "复制诊断日志"
            icon: 0xF634
            onPressed: () => DiagnosticsActions.copyDiagnostics(T.Overlay.overlay, root.controller)
        }

        ZorvanButton {
            objectName: "revokeButton"
            variant: "secondary"
            label: "撤销修复能力"
            icon: 0xF544
            onPressed: root.controller && !root.controller.busy ? root.confirmRevoke : null
        }
    }

    // Made when asked for, like the page's dialogs, and giving the focus back the same way.
    DialogSlot {
        id: confirmDialog

        sourceComponent: RevokeConfirmDialog {
            objectName: "revokeConfirmDialog"
            phoneName: root.phoneName
            maskedSerial: root.maskedSerial
            onFinished: result => root.finishRevoke(result)
        }
    }
}
