import QtQuick
import Zorvan.Assistant

// One focusable, hoverable, clickable region around its content. It is enabled exactly while
// onPressed holds a function; the content reads hovered, down (pressed) and focused, which are
// all false while it is disabled. A flag named "pressed" would clash with onPressed.
// Plain Qt Quick: the button templates' plug-in would be loaded before the first frame for
// nothing else.
Item {
    id: root

    property var onPressed: null
    property string accessibilityLabel: ""
    // Read after the label, for what the control shows besides it (a shortcut key).
    property string accessibilityDescription: ""
    // For rows that mark the current choice (a flow step, a brand).
    property bool accessibilitySelected: false
    // What a screen reader takes it for: a button, or a radio button (one brand of several),
    // which it reads as chosen or not from accessibilitySelected.
    property int accessibilityRole: Accessible.Button
    // False for the radio buttons of a group that Tab enters on the chosen one only.
    property bool tabStop: true
    // The control is read by its accessibilityLabel: its own texts are not read beside it.
    readonly property bool speaksForContent: true

    readonly property bool interactive: typeof onPressed === "function"
    readonly property bool hovered: interactive && hover.hovered
    // A press dragged off the region is cancelled: it neither dims nor activates.
    readonly property bool down: interactive && pointer.containsPress
    // Shows the focus ring: the keyboard focus, while the user moves it with the keyboard (a
    // focus the program gave at start or after a click shows none). A click does not take the
    // focus. FocusRing is read first, so that it exists (and listens) before any focus comes.
    readonly property bool focused: FocusRing.shown && interactive && button.activeFocus

    function activate() {
        if (interactive)
            onPressed();
    }

    Item {
        id: button

        objectName: "pressableButton"
        anchors.fill: parent
        enabled: root.interactive
        // Reached with Tab only while enabled.
        activeFocusOnTab: root.interactive && root.tabStop
        Accessible.role: root.accessibilityRole
        Accessible.checkable: root.accessibilityRole === Accessible.RadioButton
        Accessible.checked: Accessible.checkable && root.accessibilitySelected
        Accessible.name: root.accessibilityLabel
        Accessible.description: root.accessibilityDescription
        // Hidden (a collapsed section's content), it is not there for a screen reader either.
        Accessible.ignored: !visible
        Accessible.focusable: root.interactive
        Accessible.selected: root.accessibilitySelected
        Accessible.onPressAction: root.activate()

        // Return, Enter or Space on the page: the page's keys decide, then call this.
        function pressWithKeyboard() {
            root.activate();
        }

        // Outside the page, whose keys take these first, the key reaches the control itself.
        Keys.onReturnPressed: event => pressOnce(event)
        Keys.onEnterPressed: event => pressOnce(event)
        Keys.onSpacePressed: event => pressOnce(event)

        function pressOnce(event) {
            if (!event.isAutoRepeat)
                root.activate();
        }

        // Hover comes from the window's hover delivery, which re-checks the resting pointer
        // after every frame that moved something. MouseArea.containsMouse is also set when the
        // area becomes visible, from where it stood before its positioner placed it (a section's
        // content first opened over its own title), and then nothing clears it.
        HoverHandler {
            id: hover
        }

        MouseArea {
            id: pointer

            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.activate()
        }
    }
}
