import QtQuick
import Zorvan.Assistant

// Holds one of the window's dialogs (its file as `source`): made by open(), and destroyed once
// it has closed, so that each opening starts afresh. The dialog takes the keyboard focus; once
// closed, the focus goes back where it was at open(). From open() until the focus is back the
// dialog counts among OpenDialogs, and the page's shortcuts rest. Where the focus went back is
// said when the screen reader could not have followed it.
// A dialog is named by its title and described by its `description`, the text that explains
// it; opening it announces both once, politely: the focus that the dialog takes at opening is
// not one a screen reader reports, so the description alone would be heard only at the first
// Tab.
Loader {
    id: root

    // Set by open(); cleared by QML if that item goes away in the meantime.
    property Item focusBeforeOpening: null
    // The keyboard was on a control at open(): that control is owed the focus back.
    property bool owesFocus: false
    property bool showing: false
    // A stop for Tab inside the dialog has had the focus since open(): a screen reader then
    // follows the focus back by itself.
    property bool focusMovedInside: false

    // prepare(dialog), when given, sets the dialog up before it shows.
    function open(prepare) {
        const focused = Window.activeFocusItem;
        focusBeforeOpening = focused;
        owesFocus = focused !== null && focused.activeFocusOnTab;
        showing = true;
        focusMovedInside = false;
        active = true;
        if (typeof prepare === "function")
            prepare(item);
        item.open();
        Accessibility.announce(item.contentItem,
                               Accessibility.dialogAnnouncementWords(item.title, item.description),
                               false);
    }

    function release() {
        // Opened again in the meantime: it keeps the focus and stays.
        if (item && item.visible)
            return;
        if (focusBeforeOpening)
            focusBeforeOpening.forceActiveFocus();
        // The focus the dialog took at opening is not one a screen reader reports, so for it the
        // focus never left the control: nothing would tell the user where it is now.
        if (focusBeforeOpening && focusBeforeOpening.activeFocus && !focusMovedInside)
            Accessibility.announce(focusBeforeOpening, Accessibility.focusReturnWords(
                                       Accessibility.spokenNameOf(focusBeforeOpening)), false);
        // Its opener went with its card, or is disabled while the controller works.
        if (owesFocus && !(focusBeforeOpening && focusBeforeOpening.activeFocus))
            OpenDialogs.reportFocusNotReturned();
        focusBeforeOpening = null;
        owesFocus = false;
        active = false;
        showing = false;
    }

    function noteFocus() {
        const focused = Window.activeFocusItem;
        if (!showing || !item || !focused || !focused.activeFocusOnTab)
            return;
        for (let it = focused; it; it = it.parent) {
            if (it === item.contentItem) {
                focusMovedInside = true;
                return;
            }
        }
    }

    active: false
    Window.onActiveFocusItemChanged: noteFocus()
    onShowingChanged: OpenDialogs.setOpen(root, showing)
    // Gone while open, with the card that held it: its opener went too.
    Component.onDestruction: {
        if (showing && owesFocus)
            OpenDialogs.reportFocusNotReturned();
    }

    // The dialog's node (the popup's item, around its content) carries the description.
    Binding {
        target: root.item && root.item.contentItem ? root.item.contentItem.parent : null
        property: "Accessible.description"
        value: root.item ? root.item.description : ""
        when: root.item !== null && root.item.contentItem !== null
        restoreMode: Binding.RestoreNone
    }

    Connections {
        target: root.item
        ignoreUnknownSignals: true

        function onClosed() {
            // Not from inside the dialog's own signal.
            Qt.callLater(root.release);
        }
    }
}
