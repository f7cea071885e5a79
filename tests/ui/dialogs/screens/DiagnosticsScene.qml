import QtQuick
import Zorvan.Assistant

// The diagnostics dialog just after its copy button was pressed.
Backdrop {
    id: scene

    StubController {
        id: controller
    }

    DiagnosticsDialog {
        id: dialog

        controller: controller
        // Opened once the scene is in its window.
        Component.onCompleted: Qt.callLater(open)
        onOpened: Qt.callLater(() => DiagnosticsActions.copyDiagnostics(parent, controller))
    }
}
