import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// The head of a stage card: a tone-tinted icon tile (a spinner when busy) beside the title
// and subtitle, with space below it.
Item {
    id: root

    property int icon: 0
    property string tone: "neutral"
    property bool busy: false
    property string title
    property string subtitle: ""
    property real spaceBelow: 20

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight + spaceBelow

    RowLayout {
        id: layout

        width: parent.width
        spacing: 12

        Rectangle {
            objectName: "tile"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 32
            implicitHeight: 32
            radius: 8
            color: Theme.palette.toneTint(root.tone)

            ActivitySpinner {
                objectName: "spinner"
                anchors.centerIn: parent
                visible: root.busy
                radius: 7
            }

            Icon {
                objectName: "icon"
                anchors.centerIn: parent
                visible: !root.busy
                codePoint: root.icon
                size: 16
                color: Theme.palette.toneStrong(root.tone)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2

            ZorvanText {
                objectName: "title"
                Layout.fillWidth: true
                text: root.title
                textStyle: "title"
                wrapMode: Text.Wrap
            }

            ZorvanText {
                objectName: "subtitle"
                visible: root.subtitle !== ""
                Layout.fillWidth: true
                text: root.subtitle
                textStyle: "secondary"
                wrapMode: Text.Wrap
            }
        }
    }
}
