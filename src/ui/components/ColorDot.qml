import QtQuick

// A filled circle of the given colour and diameter.
Rectangle {
    property real diameter: 7

    implicitWidth: diameter
    implicitHeight: diameter
    radius: diameter / 2
}
