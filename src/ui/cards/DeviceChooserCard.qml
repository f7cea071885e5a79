import QtQuick
import Zorvan.Assistant

// Several ready phones: the user picks one. Phones that share a display name cannot be told
// apart on screen, so then the card asks to keep only one connected instead.
Item {
    id: root

    // [{serial, transportId, name, maskedSerial}] in listing order.
    property var phones: []
    property bool identicalPhones: false
    // The attention card shown instead when the phones cannot be told apart.
    property var identicalPhonesCard: ({})
    property var choose: null
    property var redetect: null

    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader

        width: root.width
        sourceComponent: root.identicalPhones ? identicalCard : chooser
    }

    Component {
        id: identicalCard

        AttentionCard {
            objectName: "identicalPhonesCard"
            content: root.identicalPhonesCard
            action: root.redetect
        }
    }

    Component {
        id: chooser

        FullWidthColumn {
            spacing: 16

            StageHeader {
                icon: 0xF8CF
                tone: "blue"
                title: "请选择要修复的手机"
                subtitle: "检测到多台手机，请确认本次需要操作的设备。"
                spaceBelow: 4
            }

            InfoList {
                objectName: "phoneList"

                Repeater {
                    model: root.phones

                    DeviceChoiceRow {
                        required property var modelData

                        objectName: "phone-" + modelData.serial
                        name: modelData.name
                        maskedSerial: modelData.maskedSerial
                        action: () => {
                            if (typeof root.choose === "function")
                                root.choose(modelData.serial, modelData.transportId);
                        }
                    }
                }
            }

            ActionBar {
                objectName: "actionBar"
                primaryLabel: "重新检测"
                primaryHint: "⌘R"
                primaryAction: root.redetect
            }
        }
    }
}
