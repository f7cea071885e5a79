import QtQuick
import Zorvan.Assistant

// The revoke confirmation over the page.
Backdrop {
    StubController {
        id: controller
    }

    AdvancedOptions {
        id: options

        x: 256
        y: 110
        width: 500
        controller: controller
        Component.onCompleted: {
            toggle();
            Qt.callLater(confirmRevoke);
        }
    }
}
