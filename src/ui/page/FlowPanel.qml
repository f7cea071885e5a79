import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// The left panel: the product, the three flow steps with their states, the tutorial and
// diagnostics links at the bottom, and (wide only) the privacy note.
Rectangle {
    id: root

    // Three entries {label, status, detail, current, accessibleName}, connect to finish.
    property var steps: []
    property bool compact: false
    property var openTutorial: null
    property var openDiagnostics: null

    color: Theme.neutralSurface

    Rectangle {
        objectName: "divider"
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.divider
    }

    // The heading and the three steps, read as one line and reached with Tab before the links.
    Item {
        id: flowSummary

        readonly property Item lastRow: stepRows.count > 0 ? stepRows.itemAt(stepRows.count - 1)
                                                           : null

        objectName: "flowSummary"
        x: layout.x
        y: layout.y + (flowHeading.visible ? flowHeading.y : 0) - 3
        width: layout.width - (root.compact ? 8 : 12)
        height: lastRow ? lastRow.y + lastRow.height - (y - layout.y) + 3 : 0
        activeFocusOnTab: true
        Accessible.role: Accessible.StaticText
        Accessible.name: Accessibility.listWords(flowHeading.visible ? flowHeading.text : "",
                                                 root.steps.map(step => step.accessibleName))
        Accessible.focusable: true

        Rectangle {
            anchors.fill: parent
            visible: flowSummary.activeFocus
            radius: 8
            color: "transparent"
            border.width: 1.5
            border.color: Theme.accent
        }
    }

    ColumnLayout {
        id: layout

        anchors.fill: parent
        anchors.rightMargin: 1
        anchors.leftMargin: root.compact ? 8 : 12
        anchors.topMargin: 16
        anchors.bottomMargin: root.compact ? 12 : 14
        spacing: 0

        FlowPanelHeader {
            objectName: "flowPanelHeader"
            Layout.fillWidth: true
            Layout.rightMargin: root.compact ? 8 : 12
            compact: root.compact
        }

        ZorvanText {
            id: flowHeading

            objectName: "flowHeading"
            // Read by the flow's summary.
            Accessible.ignored: true
            visible: !root.compact
            Layout.fillWidth: true
            Layout.topMargin: 22
            Layout.bottomMargin: 6
            Layout.leftMargin: 8
            text: "修复流程"
            textStyle: "sectionLabel"
        }

        Item {
            visible: root.compact
            implicitHeight: 18
        }

        // Three fixed rows, so that each keeps its identity while the steps change.
        Repeater {
            id: stepRows

            model: 3

            FlowStepRow {
                required property int index

                readonly property var step: root.steps.length > index ? root.steps[index] : null

                objectName: "flow-step-" + (index + 1)
                Layout.fillWidth: true
                Layout.rightMargin: root.compact ? 8 : 12
                Layout.bottomMargin: 2
                compact: root.compact
                label: step ? step.label : ""
                status: step ? step.status : "pending"
                detail: step ? step.detail : ""
                current: step ? step.current : false
                accessibleName: step ? step.accessibleName : ""
            }
        }

        Item {
            Layout.fillHeight: true
        }

        FlowPanelLink {
            objectName: "tutorialLink"
            Layout.fillWidth: true
            Layout.rightMargin: root.compact ? 8 : 12
            compact: root.compact
            icon: 0xF3E7
            label: "连接教程"
            action: root.openTutorial
        }

        FlowPanelLink {
            objectName: "diagnosticsLink"
            Layout.fillWidth: true
            Layout.rightMargin: root.compact ? 8 : 12
            Layout.topMargin: 2
            compact: root.compact
            icon: 0xF84B
            label: "诊断日志"
            action: root.openDiagnostics
        }

        Rectangle {
            visible: !root.compact
            Layout.fillWidth: true
            Layout.rightMargin: 12
            Layout.topMargin: 12
            implicitHeight: 1
            color: Theme.divider
        }

        // Read as one text, and reached with Tab after the links.
        RowLayout {
            id: privacyNote

            readonly property bool speaksForContent: true

            objectName: "privacyNote"
            visible: !root.compact
            activeFocusOnTab: true
            Accessible.role: Accessible.StaticText
            Accessible.name: privacyText.text
            Accessible.focusable: true
            Layout.fillWidth: true
            Layout.rightMargin: 12
            Layout.leftMargin: 4
            Layout.topMargin: 12
            spacing: 6

            Icon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: (privacyText.lineHeight - size) / 2
                codePoint: 0xF4C8
                size: 11
                color: Theme.tertiaryText
            }

            ZorvanText {
                id: privacyText

                Layout.fillWidth: true
                text: "只读取连接和授权状态，不读取个人数据"
                textStyle: "note"
                wrapMode: Text.Wrap
            }
        }
    }

    // The privacy note's focus ring, outside the row's layout.
    Rectangle {
        x: layout.x + privacyNote.x - 4
        y: layout.y + privacyNote.y - 3
        width: privacyNote.width + 8
        height: privacyNote.height + 6
        visible: privacyNote.visible && privacyNote.activeFocus
        radius: 6
        color: "transparent"
        border.width: 1.5
        border.color: Theme.accent
    }
}
