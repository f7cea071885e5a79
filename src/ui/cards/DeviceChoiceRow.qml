import QtQuick
import Zorvan.Assistant

// One phone the user can pick: phone icon, name and masked serial, a chevron.
PressableSurface {
    id: root

    property string name
    property string maskedSerial
    property var action: null

    // The part that takes the keyboard focus.
    function focusPart() {
        for (let i = 0; i < children.length; ++i) {
            if (children[i].objectName === "pressableButton")
                return children[i];
        }
        return null;
    }

    function holdsFocus() {
        const part = focusPart();
        return part !== null && part.activeFocus;
    }

    function takeFocus(reason) {
        const part = focusPart();
        if (part)
            part.forceActiveFocus(reason);
    }

    onPressed: action
    accessibilityLabel: Accessibility.phoneNameWords(name, maskedSerial)
    implicitHeight: row.implicitHeight

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: root.hovered || root.focused ? Theme.mutedFill : "transparent"
    }

    InfoRow {
        id: row

        width: root.width
        leading: Icon {
            codePoint: 0xF8CF
            size: 16
            color: Theme.secondaryText
        }
        valueItem: PhoneNameLine {
            name: root.name
            maskedSerial: root.maskedSerial
        }
        trailing: Icon {
            objectName: "chevron"
            codePoint: 0xF3D3
            size: 12
            color: root.hovered ? Theme.primaryText : Theme.tertiaryText
        }
    }
}
