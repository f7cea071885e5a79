import QtQuick

// Holds one of the page's dialogs: made when `active` is set before opening it, and destroyed
// once it has closed, so that each opening starts afresh.
Loader {
    id: root

    property Component dialog: null

    function release() {
        // Opened again in the meantime: kept.
        if (root.item && !root.item.visible)
            root.active = false;
    }

    active: false
    sourceComponent: dialog

    Connections {
        target: root.item
        ignoreUnknownSignals: true

        function onClosed() {
            // Not from inside the dialog's own signal.
            Qt.callLater(root.release);
        }
    }
}
