import QtQuick
import QtQuick.Templates as T

// One focusable, hoverable, clickable region around its content. It is enabled exactly while
// onPressed holds a function; the content reads hovered, down (pressed) and focused, which are
// all false while it is disabled. A flag named "pressed" would clash with onPressed.
Item {
    id: root

    property var onPressed: null
    property string accessibilityLabel: ""
    // For rows that mark the current choice (a flow step, a brand).
    property bool accessibilitySelected: false

    readonly property bool interactive: typeof onPressed === "function"
    readonly property bool hovered: interactive && button.hovered
    readonly property bool down: interactive && button.pressed
    // Keyboard focus only: a click alone does not light it.
    readonly property bool focused: interactive && button.visualFocus

    function activate() {
        if (interactive)
            onPressed();
    }

    T.AbstractButton {
        id: button

        objectName: "pressableButton"
        anchors.fill: parent
        enabled: root.interactive
        // Reached with Tab only while enabled; a click does not take the focus.
        focusPolicy: root.interactive ? Qt.TabFocus : Qt.NoFocus
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: root.accessibilityLabel
        Accessible.focusable: root.interactive
        Accessible.selected: root.accessibilitySelected

        onClicked: root.activate()
        // Space is handled by the button itself.
        Keys.onReturnPressed: root.activate()
        Keys.onEnterPressed: root.activate()

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
