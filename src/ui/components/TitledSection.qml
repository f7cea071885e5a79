import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// A small section heading with an optional trailing button, above its content.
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

        ZorvanText {
            objectName: "title"
            Layout.fillWidth: true
            text: root.title
            textStyle: "sectionLabel"
            elide: Text.ElideRight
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
