import QtQuick
import Zorvan.Assistant

// The diagnostics dialog before anything was logged.
Backdrop {
    DiagnosticsDialog {
        controller: QtObject {
            property bool busy: false
            property string diagnosticsText: ""
        }
        // Opened once the scene is in its window.
        Component.onCompleted: Qt.callLater(open)
    }
}
