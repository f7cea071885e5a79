import QtQuick
import Zorvan.Assistant

// A small key-hint chip ("⌘R", "↵"), with the key named as this platform's keyboard names it
// ("Ctrl+R" off the Mac). On a primary button it is translucent white.
Rectangle {
    id: root

    // The hint as the cards give it.
    property string text
    property bool onPrimary: false

    implicitWidth: Math.max(implicitHeight, label.implicitWidth + 10)
    implicitHeight: 18
    radius: 4
    color: onPrimary ? Qt.rgba(1, 1, 1, 0.22) : Theme.mutedFill

    ZorvanText {
        id: label

        anchors.centerIn: parent
        // A key's symbol, centred in the chip as it is.
        onChineseBaseline: false
        text: KeyHints.text(root.text)
        fontSize: 11
        lineHeight: fontSize * 1.3
        color: root.onPrimary ? Qt.rgba(1, 1, 1, 0.92) : Theme.secondaryText
    }
}
