import QtQuick
import Zorvan.Assistant

// The tutorial's brands, one chip per row of the tutorial table in its order: a column headed
// "手机品牌", or (narrow) a horizontally scrolling strip. onSelect receives the brand's name.
Rectangle {
    id: root

    property string selectedBrand
    property var onSelect: null
    property bool narrow: false

    function select(brand) {
        if (typeof onSelect === "function")
            onSelect(brand);
    }

    color: Theme.neutralSurface

    Loader {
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

                ZorvanText {
                    objectName: "brandHeading"
                    leftPadding: 2
                    bottomPadding: 6
                    text: "手机品牌"
                    textStyle: "sectionLabel"
                }

                Repeater {
                    model: BrandTutorialTable.brands

                    BrandChip {
                        required property var modelData

                        objectName: "brandChip_" + modelData.brand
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
                    model: BrandTutorialTable.brands

                    BrandChip {
                        required property var modelData

                        objectName: "brandChip_" + modelData.brand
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
