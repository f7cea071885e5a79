import QtQuick
import Zorvan.Assistant

// The panel of the assistant's own dialogs: window background, rounded corners, a strong
// outline over the content, and a bottom band of footerHeight in neutral surface. Qt Quick
// cannot clip to a rounded shape without effects, so the content keeps its own fills off the
// corners: the footer leaves its fill transparent and the frame paints the band, rounded.
Item {
    id: root

    property real radius: 12
    property real footerHeight: 0
    default property alias content: contentSlot.data

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Theme.windowBackground
    }

    Item {
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.footerHeight
        clip: true

        Rectangle {
            y: -root.radius
            width: parent.width
            height: parent.height + root.radius
            radius: root.radius
            color: Theme.neutralSurface
        }
    }

    Item {
        id: contentSlot

        anchors.fill: parent
    }

    Rectangle {
        objectName: "outline"
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: Theme.strongBorder
    }
}
