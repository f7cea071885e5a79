import QtQuick
import QtQuick.Templates as T
import Zorvan.Assistant

// The failure card's diagnostics section (long log) and the success card's advanced options,
// opened, with the toast of a copy.
Backdrop {
    StubController {
        id: controller

        Component.onCompleted: {
            const lines = [];
            for (let i = 0; i < 14; ++i)
                lines.push(logLines[i % logLines.length]);
            logLines = lines;
        }
    }

    Column {
        x: 256
        y: 110
        width: Math.min(parent.width - 296, 600)
        spacing: 16

        AdvancedOptions {
            id: options

            width: parent.width
            controller: controller
            Component.onCompleted: toggle()
        }

        DiagnosticsSection {
            width: parent.width
            controller: controller
        }
    }

    Component.onCompleted: Qt.callLater(() => DiagnosticsActions.copyDiagnostics(T.Overlay.overlay,
                                                                                  controller))
}
