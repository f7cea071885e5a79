import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// The window's button: variant "primary" (accent fill, white label) or "secondary" (card fill,
// strong border). Disabled (no onPressed) it is dimmed and shows no shortcut hint.
PressableSurface {
    id: root

    property string label
    property string variant: "primary"
    property int icon: 0
    property string shortcutHint: ""

    readonly property bool primary: variant === "primary"
    readonly property color contentColor: primary ? "#FFFFFF" : Theme.primaryText
    readonly property real horizontalPadding: 12

    // What stands beside the button and is read with it (the auto-detect note).
    property string note: ""

    accessibilityLabel: label
    // The hint in words: a screen reader reads a key's symbol as a symbol, or not at all.
    accessibilityDescription: Accessibility.headerWords(
        shortcutHint !== "" && interactive ? KeyHints.words(shortcutHint) : "", note)
    implicitWidth: content.implicitWidth + 2 * horizontalPadding
    implicitHeight: 30
    opacity: !interactive ? 0.45 : down ? 0.82 : 1.0

    Behavior on opacity {
        NumberAnimation {
            duration: 90
        }
    }

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 7
        color: root.primary ? (root.hovered || root.down ? Theme.accentHover : Theme.accent)
                            : (root.hovered ? Theme.mutedFill : Theme.cardSurface)
        border.width: root.focused ? 1.5 : root.primary ? 0 : 1
        border.color: root.focused ? Theme.accent : Theme.strongBorder
    }

    RowLayout {
        id: content

        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 2 * root.horizontalPadding)
        spacing: 6

        Icon {
            visible: root.icon !== 0
            codePoint: root.icon
            size: 14
            color: root.contentColor
        }

        ZorvanText {
            objectName: "label"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.maximumWidth: implicitWidth
            text: root.label
            color: root.contentColor
            fontWeight: 500
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        ShortcutHint {
            objectName: "shortcutHint"
            visible: root.shortcutHint !== "" && root.interactive
            text: root.shortcutHint
            onPrimary: root.primary
        }
    }
}
