import QtQuick

// Holds one of the page's dialogs (its file as `source`): made when `active` is set before
// opening it, and destroyed once it has closed, so that each opening starts afresh.
Loader {
    id: root

    function release() {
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
