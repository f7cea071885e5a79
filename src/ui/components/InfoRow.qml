import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant
import "SpokenGroups.js" as SpokenGroups

// One row of an InfoList: leading item, label column, value filling the rest, trailing item,
// all centred vertically. The value is plain text unless valueItem is given.
// A screen reader reads the row as one line: what the leading item stands for or the label,
// then the value and the trailing item (their accessibleText, when they have one).
Item {
    id: root

    property Item leading: null
    property string label: ""
    property string value: ""
    property color valueColor: Theme.primaryText
    property Item valueItem: null
    property Item trailing: null
    // A stop of its own for Tab, so that a screen reader user reaches the row's text with the
    // keyboard (Orca skips short texts in a dialog): outlined in accent while it has the focus.
    // Not for a row inside a control, which the control reads.
    property bool readable: true

    // The label on one line, for the label column of the list.
    readonly property real labelNaturalWidth: label !== "" ? labelText.implicitWidth : 0
    // The rows of a list share one label column, wide enough for the widest label of the list
    // (within limits), so that no label breaks inside a word.
    readonly property real widestLabelOfList: parent && parent.widestRowLabel !== undefined
                                              ? parent.widestRowLabel : labelNaturalWidth
    readonly property real labelWidth: Theme.infoRowLabelWidth(width, widestLabelOfList)
    // A one-line label and a one-line value (also one of another size, a monospaced version)
    // stand on one baseline; a taller value, or one without a baseline, is centred.
    readonly property Item shownValue: valueItem ? valueItem : valueText
    readonly property bool onOneBaseline: label !== "" && labelText.lineCount === 1
                                          && shownValue.baselineOffset > 0
                                          && shownValue.height < 2 * labelText.lineHeight
    readonly property real horizontalPadding: 14
    readonly property real verticalPadding: 9

    readonly property bool speaksForContent: true
    readonly property string accessibleText: Accessibility.rowWords(
        SpokenGroups.slotText(leading), label,
        valueItem ? SpokenGroups.slotText(valueItem) : value, SpokenGroups.slotText(trailing))

    implicitWidth: layout.implicitWidth + 2 * horizontalPadding
    implicitHeight: Math.max(40, layout.implicitHeight + 2 * verticalPadding)

    // The row's line for a screen reader, on an item of its own: Qt's accessibility sends a
    // value change (for sliders and spin boxes) whenever an accessible item's `value` property
    // changes, and a row has no value interface. A new line is a name change.
    Item {
        id: spokenLine

        objectName: "spokenLine"
        anchors.fill: parent
        readonly property bool spoken: root.accessibleText !== ""
                                       && !SpokenGroups.insideSpokenGroup(root)

        activeFocusOnTab: root.readable && spoken
        Accessible.focusable: root.readable && spoken
        Accessible.role: Accessible.StaticText
        Accessible.name: root.accessibleText
        Accessible.ignored: !root.visible || !spoken

        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            visible: spokenLine.activeFocus
            radius: 6
            color: "transparent"
            border.width: 1.5
            border.color: Theme.accent
        }
    }

    RowLayout {
        id: layout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.horizontalPadding
        anchors.rightMargin: root.horizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Item {
            objectName: "leadingSlot"
            visible: root.leading !== null
            implicitWidth: root.leading ? root.leading.implicitWidth : 0
            implicitHeight: root.leading ? root.leading.implicitHeight : 0
            children: root.leading ? [root.leading] : []
        }

        ZorvanText {
            id: labelText

            objectName: "label"
            visible: root.label !== ""
            Layout.alignment: root.onOneBaseline ? Qt.AlignBaseline : Qt.AlignVCenter
            Layout.preferredWidth: root.labelWidth
            Layout.minimumWidth: root.labelWidth
            Layout.maximumWidth: root.labelWidth
            text: root.label
            textStyle: "secondary"
            wrapMode: Text.Wrap
        }

        Item {
            id: valueSlot

            objectName: "valueSlot"
            Layout.alignment: root.onOneBaseline ? Qt.AlignBaseline : Qt.AlignVCenter
            baselineOffset: root.shownValue.y + root.shownValue.baselineOffset
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            implicitWidth: root.valueItem ? root.valueItem.implicitWidth : valueText.implicitWidth
            implicitHeight: root.valueItem ? root.valueItem.height : valueText.height
            children: root.valueItem ? [root.valueItem] : [valueText]

            Binding {
                target: root.valueItem
                property: "width"
                value: valueSlot.width
                when: root.valueItem !== null
            }
        }

        Item {
            objectName: "trailingSlot"
            visible: root.trailing !== null
            implicitWidth: root.trailing ? root.trailing.implicitWidth : 0
            implicitHeight: root.trailing ? root.trailing.implicitHeight : 0
            children: root.trailing ? [root.trailing] : []
        }
    }

    ZorvanText {
        id: valueText

        objectName: "value"
        width: valueSlot.width
        text: root.value
        color: root.valueColor
        wrapMode: Text.Wrap
    }
}
