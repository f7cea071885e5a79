import QtQuick
import QtQuick.Templates as T
import Zorvan.Assistant

// The failure card's last block: the heading "诊断日志" with a copy button, over the log.
TitledSection {
    id: root

    property var controller: null
    property real maxHeight: 150

    title: "诊断日志"
    // Set off from the block above.
    spaceAbove: 8

    trailing: CompactIconButton {
        objectName: "copyButton"
        icon: 0xF634
        label: "复制"
        accessibilityLabel: "复制诊断日志"
        onPressed: () => DiagnosticsActions.copyDiagnostics(T.Overlay.overlay, root.controller)
    }

    DiagnosticsLogView {
        objectName: "logView"
        controller: root.controller
        maxHeight: root.maxHeight
    }
}
