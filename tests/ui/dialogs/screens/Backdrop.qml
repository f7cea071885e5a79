import QtQuick
import Zorvan.Assistant

// Something page-like behind the dialogs, so that the barrier and the shadow show.
Rectangle {
    color: Theme.windowBackground

    Rectangle {
        width: 216
        height: parent.height
        color: Theme.neutralSurface
    }

    Column {
        x: 256
        y: 40
        spacing: 12

        ZorvanText {
            text: "修复完成"
            textStyle: "title"
        }

        ZorvanText {
            text: "Zorvan 已经可以自动恢复无障碍服务。"
            textStyle: "secondary"
        }
    }
}
