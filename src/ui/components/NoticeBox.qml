import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// A full-width box with an icon at the top left and an optional title above the message.
// The prominent form has a bordered, larger box and puts the icon on a tinted tile.
// A screen reader reads it as one text, title then message, in order with its card; a card
// that shows one by itself announces it.
Rectangle {
    id: root

    property string title: ""
    property string message
    property string tone: "neutral"
    property int icon: 0
    property bool prominent: false
    // A stop of its own for Tab (see InfoRow), outlined in accent while it has the focus.
    property bool readable: false

    readonly property bool neutral: tone === "neutral"
    readonly property color strongColor: Theme.palette.toneStrong(tone)
    readonly property real padding: prominent ? 16 : 12

    readonly property bool speaksForContent: true

    Accessible.role: Accessible.StaticText
    Accessible.name: Accessibility.headerWords(title, message)
    Accessible.ignored: !visible || Accessible.name === ""
    Accessible.focusable: readable
    activeFocusOnTab: readable

    implicitWidth: layout.implicitWidth + 2 * padding
    implicitHeight: layout.implicitHeight + 2 * padding
    radius: prominent ? 12 : 8
    color: !prominent && neutral ? Theme.neutralSurface : Theme.palette.toneTint(tone)
    border.width: prominent || neutral ? 1 : 0
    border.color: prominent ? Qt.rgba(strongColor.r, strongColor.g, strongColor.b, 0.35)
                            : Theme.divider

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        visible: root.activeFocus
        radius: root.radius + 3
        color: "transparent"
        border.width: 1.5
        border.color: Theme.accent
    }

    RowLayout {
        id: layout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: root.padding
        spacing: root.prominent ? 12 : 9

        Rectangle {
            objectName: "iconTile"
            visible: root.prominent
            Layout.alignment: Qt.AlignTop
            implicitWidth: 30
            implicitHeight: 30
            radius: 8
            color: Qt.rgba(root.strongColor.r, root.strongColor.g, root.strongColor.b,
                           Theme.dark ? 0.22 : 0.14)

            Icon {
                anchors.centerIn: parent
                codePoint: root.icon
                size: 16
                color: root.strongColor
            }
        }

        Icon {
            visible: !root.prominent
            Layout.alignment: Qt.AlignTop
            // Centred on the first line of text.
            Layout.topMargin: ((titleText.visible ? titleText : messageText).lineHeight - size) / 2
            codePoint: root.icon
            size: 15
            color: root.strongColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: root.prominent ? 4 : 2

            ZorvanText {
                id: titleText

                objectName: "title"
                visible: root.title !== ""
                Layout.fillWidth: true
                text: root.title
                fontSize: root.prominent ? 14 : 13
                fontWeight: 600
                color: root.neutral && !root.prominent ? Theme.primaryText : root.strongColor
                wrapMode: Text.Wrap
            }

            ZorvanText {
                id: messageText

                objectName: "message"
                Layout.fillWidth: true
                text: root.message
                color: root.prominent ? Theme.primaryText
                                      : root.neutral ? Theme.secondaryText : root.strongColor
                wrapMode: Text.Wrap
            }
        }
    }
}
