import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// The logo, followed by the product title when the panel is wide.
Item {
    id: root

    property bool compact: false

    implicitHeight: 28

    RowLayout {
        anchors.verticalCenter: parent.verticalCenter
        anchors.horizontalCenter: root.compact ? parent.horizontalCenter : undefined
        x: root.compact ? 0 : 8
        spacing: 8

        RoundedImage {
            objectName: "logo"
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            source: "qrc:/assets/images/zorvan_auto_assistant_logo.png"
            radius: 5
            Accessible.ignored: true
        }

        ZorvanText {
            objectName: "productTitle"
            visible: !root.compact
            text: "Zorvan Auto 助手"
            fontWeight: 600
        }
    }
}
