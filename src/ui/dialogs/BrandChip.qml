import QtQuick
import Zorvan.Assistant

// One brand entry of the tutorial's selector: filled while selected, muted while hovered. A
// screen reader finds a radio button, chosen or not.
PressableSurface {
    id: root

    property string label
    property string brand
    property bool selected: false

    // The focus follows the choice (BrandSelector); from an arrow key it shows its ring.
    function takeFocus(reason) {
        for (let i = 0; i < children.length; ++i) {
            if (children[i].objectName === "pressableButton")
                children[i].forceActiveFocus(reason);
        }
    }

    accessibilityLabel: label
    accessibilitySelected: selected
    accessibilityRole: Accessible.RadioButton
    // The brands are one choice: Tab enters them on the chosen one, arrows move between them.
    tabStop: selected
    implicitWidth: text.implicitWidth + 24
    implicitHeight: 30

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 7
        color: root.selected ? Theme.selectedFill : root.hovered ? Theme.mutedFill : "transparent"
        border.width: root.focused ? 1.5 : 0
        border.color: Theme.accent
    }

    ZorvanText {
        id: text

        objectName: "label"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        fontWeight: root.selected ? 500 : 400
        color: root.selected || root.hovered ? Theme.primaryText : Theme.secondaryText
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
