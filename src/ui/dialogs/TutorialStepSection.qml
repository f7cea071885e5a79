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

    Item {
        id: heading

        readonly property bool speaksForContent: true

        objectName: "heading"
        implicitWidth: headingRow.implicitWidth
        implicitHeight: headingRow.implicitHeight
        width: implicitWidth
        height: implicitHeight
        activeFocusOnTab: true
        Accessible.role: Accessible.Heading
        Accessible.name: BrandTutorialTable.sectionHeadingWords(root.number, root.title)
        Accessible.focusable: true

        Row {
            id: headingRow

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

        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: -4
            anchors.rightMargin: -4
            anchors.topMargin: -3
            anchors.bottomMargin: -3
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
