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

    ColumnLayout {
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
            objectName: "flowHeading"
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

        RowLayout {
            objectName: "privacyNote"
            visible: !root.compact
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
}
