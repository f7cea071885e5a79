import QtQuick
import Zorvan.Assistant

// The assistant's one screen: the flow panel, the top bar and the stage card, rebuilt from the
// controller on every change. The only place that binds the keyboard shortcuts and opens the
// tutorial and diagnostics dialogs.
Item {
    id: page

    // The AssistantController, or a stand-in with the same properties and slots.
    property QtObject controller: null
    // Ends the application ("完成并退出" and Return in the finished stages).
    property var quitApplication: null

    function openTutorial() {
        // The dialog starts on the inspected phone's brand and keeps its own choice while open.
        tutorialDialog.open(dialog => dialog.startBrand = model.tutorialStartBrand);
    }

    function openDiagnostics() {
        diagnosticsDialog.open();
    }

    function quit() {
        if (typeof quitApplication === "function")
            quitApplication();
    }

    AssistantPageModel {
        id: model

        objectName: "pageModel"
        controller: page.controller
        dialogOpen: OpenDialogs.any
        onQuitRequested: page.quit()
    }

    // Return, keypad Enter and Space, window-wide (dialogs included), so that they work
    // without clicking into the window first: each press acts once, on the focused control or
    // on the stage, and a key held through a card change acts on nothing new.
    PageKeys {
        objectName: "pageKeys"
        pageModel: model
        window: page.Window.window
    }

    // ⌘R / Ctrl+R, bound only while it has something to do: never while the controller is
    // busy or a dialog is open.
    Shortcut {
        objectName: "reloadShortcut"
        // On macOS Qt reads ⌘ as Ctrl; Meta there is the Control key.
        sequences: Qt.platform.os === "osx" ? ["Ctrl+R", "Meta+R"] : ["Ctrl+R"]
        enabled: model.reloadKeyAction !== "none"
        onActivated: model.pressReload()
    }

    AssistantLayout {
        anchors.fill: parent
        pageModel: model
        openTutorial: () => page.openTutorial()
        openDiagnostics: () => page.openDiagnostics()

        StageView {
            pageModel: model
            controller: page.controller
            openTutorial: () => page.openTutorial()
            quitApplication: () => page.quit()
        }
    }

    // Speaks the page's announcements where Qt has no announcement event of its own.
    Announcer {
        objectName: "announcer"
    }

    // The dialogs exist only while open: a closed one would cost memory and start-up time, and
    // the log view would lay the growing log out again for every line. They are named by file,
    // not by type, so that their types and the plug-ins they import load on first use.
    DialogSlot {
        id: tutorialDialog

        source: Qt.resolvedUrl("../dialogs/TutorialDialog.qml")
        onLoaded: {
            item.objectName = "tutorialDialog";
            item.redetect = () => model.refresh();
        }
    }

    DialogSlot {
        id: diagnosticsDialog

        source: Qt.resolvedUrl("../dialogs/DiagnosticsDialog.qml")
        onLoaded: {
            item.objectName = "diagnosticsDialog";
            item.controller = Qt.binding(() => page.controller);
        }
    }
}
