import QtQuick
import Zorvan.Assistant

// The phone needs the user's hand: a header, optional numbered steps, the re-detect button,
// an optional tutorial button and, while the assistant keeps looking, the auto-detect note.
FullWidthColumn {
    id: root

    // {icon, tone, title, subtitle, steps, actionLabel, actionHint, tutorialLabel, autoDetect}
    property var content: ({})
    property var action: null
    property var tutorialAction: null

    readonly property var steps: content.steps || []
    property Item autoDetectIndicator: AutoDetectIndicator {
        objectName: "autoDetectIndicator"
    }

    spacing: 16

    StageHeader {
        icon: root.content.icon || 0
        tone: root.content.tone || "neutral"
        title: root.content.title || ""
        subtitle: root.content.subtitle || ""
        spaceBelow: 4
    }

    NumberedSteps {
        objectName: "steps"
        visible: root.steps.length > 0
        steps: root.steps
    }

    ActionBar {
        objectName: "actionBar"
        primaryLabel: root.content.actionLabel || ""
        primaryHint: root.content.actionHint || ""
        primaryAction: root.action
        secondaryLabel: root.content.tutorialLabel || ""
        secondaryAction: root.tutorialAction
        trailing: root.content.autoDetect ? autoDetectIndicator : null
    }
}
