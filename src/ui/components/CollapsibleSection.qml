import QtQuick
import Zorvan.Assistant

// A title row that opens and closes the content below it. Activating the title flips
// expanded, then calls onExpansionChanged(expanded) when given. Hidden content takes no
// space and no keyboard focus. A screen reader finds the title expandable, and expanded
// while open, and hears the new state when the title is activated.
Column {
    id: root

    property string title
    property bool initiallyExpanded: false
    property var onExpansionChanged: null
    property bool expanded: initiallyExpanded
    default property alias content: contentColumn.data

    // The title keeps the focus, and a screen reader says nothing of a state change on it:
    // the new state is said once.
    function toggle() {
        expanded = !expanded;
        Accessibility.announce(header, Accessibility.sectionStateWords(title, expanded), false);
        if (typeof onExpansionChanged === "function")
            onExpansionChanged(expanded);
    }

    onExpandedChanged: Accessibility.expandedChanged(header)
    Component.onCompleted: Accessibility.exposeExpandedState(header)

    PressableSurface {
        id: header

        // Read by ExpandableButtonAccessible: a screen reader finds the title expandable.
        readonly property bool accessibleExpandable: true
        readonly property bool accessibleExpanded: root.expanded

        objectName: "header"
        implicitWidth: headerRow.implicitWidth + 4
        implicitHeight: headerRow.implicitHeight + 6
        onPressed: root.toggle
        accessibilityLabel: root.title

        Row {
            id: headerRow

            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Icon {
                objectName: "chevron"
                anchors.verticalCenter: parent.verticalCenter
                codePoint: 0xF3D3
                size: 11
                rotation: root.expanded ? 90 : 0
                color: header.hovered ? Theme.primaryText : Theme.secondaryText

                Behavior on rotation {
                    NumberAnimation {
                        duration: 140
                    }
                }
            }

            ZorvanText {
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                fontSize: 12.5
                color: header.hovered || root.expanded ? Theme.primaryText : Theme.secondaryText
            }
        }
    }

    Item {
        id: contentArea

        readonly property real topGap: 8

        objectName: "contentArea"
        width: root.width
        height: root.expanded ? contentColumn.implicitHeight + topGap : 0
        clip: true
        opacity: root.expanded ? 1 : 0
        visible: height > 0
        enabled: root.expanded

        Behavior on height {
            NumberAnimation {
                duration: 160
                easing.type: Easing.InOutQuad
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: 160
            }
        }

        FullWidthColumn {
            id: contentColumn

            x: 18
            y: contentArea.topGap
            width: parent.width - x
        }
    }
}
