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

        // Drawn through a rounded clip, whatever corners the image file has.
        Canvas {
            id: logo

            readonly property string source: "qrc:/assets/images/zorvan_auto_assistant_logo.png"
            readonly property real radius: 5

            objectName: "logo"
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            Accessible.ignored: true
            Component.onCompleted: loadImage(source)
            onImageLoaded: requestPaint()
            onPaint: {
                const context = getContext("2d");
                context.reset();
                if (!isImageLoaded(source))
                    return;
                context.beginPath();
                context.roundedRect(0, 0, width, height, radius, radius);
                context.clip();
                context.drawImage(source, 0, 0, width, height);
            }
        }

        ZorvanText {
            objectName: "productTitle"
            visible: !root.compact
            text: "Zorvan Auto 助手"
            fontWeight: 600
        }
    }
}
