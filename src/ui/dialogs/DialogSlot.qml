import QtQuick

// Holds one of the page's dialogs (its file as `source`): made by open(), and destroyed once
// it has closed, so that each opening starts afresh. The
// dialog takes the keyboard focus; once closed, the focus goes back where it was at open().
Loader {
    id: root

    // Set by open(); cleared by QML if that item goes away in the meantime.
    property Item focusBeforeOpening: null

    // prepare(dialog), when given, sets the dialog up before it shows.
    function open(prepare) {
        focusBeforeOpening = Window.activeFocusItem;
        active = true;
        if (typeof prepare === "function")
            prepare(item);
        item.open();
    }

    function release() {
        if (focusBeforeOpening && !(item && item.visible))
            focusBeforeOpening.forceActiveFocus();
        focusBeforeOpening = null;
        // Opened again in the meantime: kept.
        if (root.item && !root.item.visible)
            root.active = false;
    }

    active: false

    Connections {
        target: root.item
        ignoreUnknownSignals: true

        function onClosed() {
            // Not from inside the dialog's own signal.
            Qt.callLater(root.release);
        }
    }
}
