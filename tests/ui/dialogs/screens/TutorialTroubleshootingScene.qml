import QtQuick
import Zorvan.Assistant

// The tutorial on OPPO with "还是检测不到手机？" opened and scrolled into view.
Backdrop {
    TutorialDialog {
        id: dialog

        startBrand: "oppo"
        // Opened once the scene is in its window.
        Component.onCompleted: Qt.callLater(open)
        onOpened: Qt.callLater(() => {
            const section = find(contentItem, "troubleshooting");
            if (section)
                section.toggle();
        })

        function find(item, name) {
            if (item.objectName === name)
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], name);
                if (found)
                    return found;
            }
            return null;
        }
    }
}
