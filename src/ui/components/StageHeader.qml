import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// The head of a stage card: a tone-tinted icon tile (a spinner when busy) beside the title
// and subtitle, with space below it. For a screen reader the title is a heading and the
// subtitle static text after it, in a group that announce() names with both: the name change
// is what a screen reader speaks when the stage changes (Qt's announcement event where there
// is one). A red header (a failure) is an alert.
Item {
    id: root

    property int icon: 0
    property string tone: "neutral"
    property bool busy: false
    property string title
    property string subtitle: ""
    property real spaceBelow: 20
    // The words of the last announce(); the group's accessible name.
    property string announced: ""

    // Speaks the title and subtitle once, politely, without moving the keyboard focus.
    function announce() {
        const words = Accessibility.headerWords(title, subtitle);
        if (!Accessibility.announce(root, words))
            announced = words;
    }

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight + spaceBelow

    Accessible.role: tone === "red" ? Accessible.AlertMessage : Accessible.Grouping
    Accessible.name: announced
    Accessible.ignored: !visible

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
                Accessible.role: Accessible.Heading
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
