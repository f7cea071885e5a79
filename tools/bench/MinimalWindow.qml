// The baseline: one Qt Quick item with one line of the window's Chinese title text.
import QtQuick

Rectangle {
    color: "#f5f5f7"

    Text {
        anchors.centerIn: parent
        text: "Zorvan Auto 助手"
        font.pixelSize: 20
    }
}
