import QtQuick
import Zorvan.Assistant

// An InfoList with one row per text, each led by its number counted from 1. Each row is a stop
// for Tab, read as its number and text ("第 1 步：…").
InfoList {
    id: root

    property var steps: []

    Repeater {
        model: root.steps

        InfoRow {
            required property int index
            required property string modelData

            leading: StepNumberBadge {
                number: index + 1
            }
            value: modelData
        }
    }
}
