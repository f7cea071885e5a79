import QtQuick
import Zorvan.Assistant

// One icon, named by its code point, centred in a size × size box.
Item {
    id: root

    property int codePoint: 0
    property real size: 16
    property color color: Theme.secondaryText

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        // The font draws the icon as a ligature of its name; a letter spacing would break it.
        text: Theme.icon(root.codePoint)
        color: root.color
        font.family: Theme.iconFontFamily
        font.pixelSize: Math.round(root.size)
        textFormat: Text.PlainText
    }
}
