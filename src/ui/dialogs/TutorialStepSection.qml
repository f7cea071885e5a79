import QtQuick
import Zorvan.Assistant

// One numbered part of a brand's tutorial: the number and title, then the steps in a list,
// each behind a small dot.
Column {
    id: root

    property int number: 1
    property string title
    property var steps: []

    spacing: 8

    Row {
        spacing: 8

        StepNumberBadge {
            anchors.verticalCenter: parent.verticalCenter
            number: root.number
        }

        ZorvanText {
            objectName: "title"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            fontWeight: 500
        }
    }

    InfoList {
        objectName: "stepList"
        width: root.width

        Repeater {
            model: root.steps

            InfoRow {
                required property string modelData

                objectName: "stepRow"
                value: modelData
                leading: ColorDot {
                    diameter: 5
                    color: Theme.tertiaryText
                }
            }
        }
    }
}
