import QtQuick
import Zorvan.Assistant

// Speaks the window's announcements where Qt has no announcement event (before Qt 6.8): a
// notification, which Orca reads ("notification" and its name) each time it becomes showing.
// It shows each message by going hidden and shown again; it has no size and draws nothing.
Item {
    id: root

    // The last message, and whether it was to interrupt.
    property string message: ""
    property bool assertive: false

    width: 0
    height: 0
    visible: false

    Accessible.role: Accessible.Notification
    Accessible.name: message
    // Nothing to read before the first message: a progress card is said only once it lasts.
    Accessible.ignored: message === ""

    Connections {
        target: Accessibility

        function onNotificationRequested(window, message, assertive) {
            if (window !== root.Window.window)
                return;
            root.visible = false;
            root.message = message;
            root.assertive = assertive;
            root.visible = true;
        }
    }
}
