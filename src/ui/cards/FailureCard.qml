import QtQuick
import Zorvan.Assistant

// An operation failed: what happened, what to check in order, the retry, the tutorial when it
// can help, and the diagnostics log.
FullWidthColumn {
    id: root

    // {title, message, checklist, offersTutorial, retryAction, deviceName}
    property var card: ({})
    property QtObject controller: null
    property var retry: null
    property var openTutorial: null

    spacing: 16

    StageHeader {
        icon: 0xF655
        tone: "red"
        assertive: true
        title: root.card.title || ""
        subtitle: root.card.message || ""
        phoneName: root.card.deviceName || ""
        spaceBelow: 4
    }

    TitledSection {
        objectName: "checklist"
        title: "按以下顺序检查"

        NumberedSteps {
            objectName: "checklistSteps"
            steps: root.card.checklist || []
        }
    }

    ActionBar {
        objectName: "actionBar"
        primaryLabel: "重新检测"
        primaryHint: "⌘R"
        primaryAction: root.retry
        secondaryLabel: root.card.offersTutorial ? "打开连接教程" : ""
        secondaryAction: root.openTutorial
        secondaryIcon: 0xF3E7
    }

    DiagnosticsSection {
        objectName: "diagnostics"
        controller: root.controller
        maxHeight: 150
    }
}
