import QtQuick
import Zorvan.Assistant

// One numbered part of a brand's tutorial: the number and title, then the steps in a list,
// each behind a small dot. The heading and each step are stops for Tab, read in that order.
Column {
    id: root

    property int number: 1
    property string title
    property var steps: []

    spacing: 8

    Row {
        id: heading

        readonly property bool speaksForContent: true

        objectName: "heading"
        spacing: 8
        activeFocusOnTab: true
        Accessible.role: Accessible.Heading
        Accessible.name: BrandTutorialTable.sectionHeadingWords(root.number, root.title)
        Accessible.focusable: true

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

        Rectangle {
            x: -4
            y: -3
            width: parent.width + 8
            height: parent.height + 6
            visible: heading.activeFocus
            radius: 6
            color: "transparent"
            border.width: 1.5
            border.color: Theme.accent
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
                readable: true
                leading: ColorDot {
                    diameter: 5
                    color: Theme.tertiaryText
                }
            }
        }
    }
}
