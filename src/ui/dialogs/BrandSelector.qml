import QtQuick
import Zorvan.Assistant

// The tutorial's brands, one chip per row of the tutorial table in its order: a column headed
// "手机品牌", or (narrow) a horizontally scrolling strip. onSelect receives the brand's name.
Rectangle {
    id: root

    property string selectedBrand
    property var onSelect: null
    property bool narrow: false

    // Only the chosen brand is a stop for Tab, so the focus, when it is on a brand, moves to
    // the new choice first: Qt keeps a focused item a stop for Tab.
    function select(brand) {
        const chip = chipOf(brand);
        const focused = Window.activeFocusItem;
        if (chip && focused && focused.parent && typeof focused.parent.brand === "string")
            chip.takeFocus(Qt.OtherFocusReason);
        if (typeof onSelect === "function")
            onSelect(brand);
    }

    // As in a group of radio buttons, an arrow key moves the focus and the choice together.
    function chooseBeside(step) {
        const brand = BrandTutorialTable.brandBeside(root.selectedBrand, step);
        const chip = chipOf(brand);
        if (chip)
            chip.takeFocus(Qt.TabFocusReason);
        select(brand);
    }

    function chipOf(brand) {
        const chips = loader.item ? loader.item.chips : null;
        for (let i = 0; chips && i < chips.count; ++i) {
            const chip = chips.itemAt(i);
            if (chip && chip.brand === brand)
                return chip;
        }
        return null;
    }

    Keys.onUpPressed: chooseBeside(-1)
    Keys.onLeftPressed: chooseBeside(-1)
    Keys.onDownPressed: chooseBeside(1)
    Keys.onRightPressed: chooseBeside(1)

    color: Theme.neutralSurface

    Loader {
        id: loader

        anchors.fill: parent
        anchors.rightMargin: root.narrow ? 0 : 1
        anchors.bottomMargin: root.narrow ? 1 : 0
        sourceComponent: root.narrow ? strip : column
    }

    // The divider on the edge that faces the steps.
    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: root.narrow ? parent.width : 1
        height: root.narrow ? 1 : parent.height
        color: Theme.divider
    }

    Component {
        id: column

        Flickable {
            readonly property alias chips: columnChips

            contentHeight: brandColumn.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: brandColumn

                x: 10
                width: parent.width - 2 * x
                topPadding: 14
                bottomPadding: 12
                spacing: 2

                // A heading, and a stop for Tab before the chosen brand.
                ZorvanText {
                    id: brandHeading

                    objectName: "brandHeading"
                    leftPadding: 2
                    bottomPadding: 6
                    text: "手机品牌"
                    textStyle: "sectionLabel"
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Heading
                    Accessible.focusable: true

                    Rectangle {
                        x: -2
                        y: -3
                        width: brandHeading.implicitWidth + 4
                        height: brandHeading.height
                        visible: brandHeading.activeFocus
                        radius: 5
                        color: "transparent"
                        border.width: 1.5
                        border.color: Theme.accent
                    }
                }

                Repeater {
                    id: columnChips

                    model: BrandTutorialTable.brands

                    BrandChip {
                        required property var modelData

                        objectName: "brandChip_" + modelData.brand
                        brand: modelData.brand
                        width: brandColumn.width
                        label: modelData.label
                        selected: modelData.brand === root.selectedBrand
                        onPressed: () => root.select(modelData.brand)
                    }
                }
            }
        }
    }

    Component {
        id: strip

        Flickable {
            readonly property alias chips: stripChips

            contentWidth: brandRow.width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: brandRow

                height: parent.height
                leftPadding: 12
                rightPadding: 12
                spacing: 4

                Repeater {
                    id: stripChips

                    model: BrandTutorialTable.brands

                    BrandChip {
                        required property var modelData

                        objectName: "brandChip_" + modelData.brand
                        brand: modelData.brand
                        anchors.verticalCenter: parent.verticalCenter
                        label: modelData.label
                        selected: modelData.brand === root.selectedBrand
                        onPressed: () => root.select(modelData.brand)
                    }
                }
            }
        }
    }
}
