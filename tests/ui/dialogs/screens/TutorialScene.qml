import QtQuick
import Zorvan.Assistant

// The tutorial open on 荣耀.
Backdrop {
    TutorialDialog {
        id: dialog

        startBrand: "honor"
        // Opened once the scene is in its window.
        Component.onCompleted: Qt.callLater(open)
    }
}
