pragma Singleton

import QtQuick
import Zorvan.Assistant

// What every "复制" button of the diagnostics log does.
QtObject {
    // Loaded on first use: a type of this module named here would make the module's loader
    // see a cycle (the toast imports the module that holds this singleton).
    property Component toast: null

    // Puts the controller's diagnostics text on the clipboard exactly as it is, also when it is
    // empty (the log view's placeholder is never copied), then shows a CopiedToast on
    // `overlay`: the window overlay of the pressed button (its T.Overlay.overlay), null once
    // the button has left the window, which shows no toast.
    function copyDiagnostics(overlay, controller) {
        if (!controller)
            return;
        Clipboard.setText(controller.diagnosticsText);
        if (!overlay)
            return;
        if (!toast)
            toast = Qt.createComponent("CopiedToast.qml");
        toast.createObject(overlay);
    }
}
