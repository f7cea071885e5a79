import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// The head of a stage card: a tone-tinted icon tile (a spinner when busy) beside the title
// and subtitle, with space below it. For a screen reader the title is a heading and the
// subtitle static text after it. announce() speaks both once, with the phone the card names,
// the card's news, its details and its notice, when the card's stage begins: politely, or
// assertively for a failure.
Item {
    id: root

    property int icon: 0
    property string tone: "neutral"
    property bool busy: false
    property string title
    property string subtitle: ""
    property real spaceBelow: 20
    // The phone's name as the card shows it, when the card names one.
    property string phoneName: ""
    // The lines the card reads out with its header (a checklist's rows with their states).
    property var details: []
    // The card's notice below (what not to do while it works, where to update), said last.
    property string notice: ""
    // What the operation before the card did, which the card shows below (said first).
    property string news: ""
    // A failure's header interrupts what the screen reader is saying.
    property bool assertive: false
    // The words of the last announce().
    property string announced: ""

    // Speaks the card's title, subtitle and phone once, without moving the keyboard focus.
    function announce() {
        announced = Accessibility.stageAnnouncementWords(title, subtitle, phoneName, notice,
                                                         details, news);
        Accessibility.announce(root, announced, assertive);
    }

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
