import QtQuick
import Zorvan.Assistant

// An InfoList with one row per step ({label, status}): the status glyph, the label (tertiary
// while pending) and the status word.
InfoList {
    id: root

    property var steps: []

    function statusWord(status) {
        if (status === "done")
            return "已完成";
        if (status === "running")
            return "进行中";
        return "等待中";
    }

    Repeater {
        model: root.steps

        InfoRow {
            required property var modelData

            leading: StepStatusIcon {
                status: modelData.status
                speaksStatus: false
            }
            value: modelData.label
            valueColor: modelData.status === "pending" ? Theme.tertiaryText : Theme.primaryText
            trailing: ZorvanText {
                objectName: "statusWord"
                text: root.statusWord(modelData.status)
                textStyle: "note"
            }
        }
    }
}
