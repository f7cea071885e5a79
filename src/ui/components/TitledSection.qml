import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// A small section heading with an optional trailing button, above its content. The heading is
// reached with Tab.
Column {
    id: root

    property string title
    property Item trailing: null
    property real spaceAbove: 0
    default property alias content: contentColumn.data

    topPadding: spaceAbove
    spacing: 8

    RowLayout {
        width: root.width
        spacing: 8

        // A stop for Tab, so that the keyboard reaches it before its content. Read as text: the
        // card's title is its only heading.
        ZorvanText {
            id: titleText

            objectName: "title"
            Layout.fillWidth: true
            text: root.title
            textStyle: "sectionLabel"
            elide: Text.ElideRight
            activeFocusOnTab: text !== ""
            Accessible.focusable: text !== ""

            Rectangle {
                x: -4
                y: -2
                width: Math.min(titleText.implicitWidth, titleText.width) + 8
                height: titleText.height + 4
                visible: titleText.activeFocus
                radius: 5
                color: "transparent"
                border.width: 1.5
                border.color: Theme.accent
            }
        }

        Item {
            objectName: "trailingSlot"
            visible: root.trailing !== null
            implicitWidth: root.trailing ? root.trailing.implicitWidth : 0
            implicitHeight: root.trailing ? root.trailing.implicitHeight : 0
            children: root.trailing ? [root.trailing] : []
        }
    }

    FullWidthColumn {
        id: contentColumn

        width: root.width
        spacing: 8
    }
}
