import QtQuick
import Zorvan.Assistant

// Several ready phones: the user picks one. Phones that share a shown name cannot be told
// apart on screen, so then the card asks to keep only one connected instead.
// The keyboard starts on the first phone; Up and Down move between the phones (Tab too), and
// Return or Space picks the focused one. When the list changes under the focus, the focus stays
// with its phone, or goes to the first one when that phone is gone.
Item {
    id: root

    // [{serial, transportId, key, name, maskedSerial}] in listing order; `key` is the same for
    // the same phone in every listing.
    property var phones: []
    // The phones in words, said after the card's header.
    property string phonesWords: ""
    property bool identicalPhones: false
    // The attention card shown instead when the phones cannot be told apart.
    property var identicalPhonesCard: ({})
    property var choose: null
    property var redetect: null

    // The rows' phones: replaced only when the list itself changes, so that the rows (and the
    // focus on one of them) stay while only the controller's busy state changes.
    property var shownPhones: []
    property Item rowRepeater: null

    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    // Where the keyboard focus starts: the first phone (null while none is shown).
    function focusStart() {
        const first = rowAt(0);
        return first ? first.focusPart() : null;
    }

    function rowAt(index) {
        if (identicalPhones || !rowRepeater || index < 0 || index >= rowRepeater.count)
            return null;
        return rowRepeater.itemAt(index);
    }

    function focusedRow() {
        for (let i = 0; rowAt(i); ++i) {
            if (rowAt(i).holdsFocus())
                return i;
        }
        return -1;
    }

    // Up and Down stop at the ends of the list.
    function moveFocus(from, step) {
        const target = rowAt(from + step);
        if (target)
            target.takeFocus(Qt.TabFocusReason);
    }

    function showPhones() {
        if (JSON.stringify(phones) === JSON.stringify(shownPhones))
            return;
        const focused = focusedRow();
        const key = focused >= 0 ? shownPhones[focused].key : "";
        shownPhones = phones;
        if (focused < 0)
            return;
        const same = key !== "" ? shownPhones.findIndex(phone => phone.key === key) : -1;
        const target = rowAt(same >= 0 ? same : 0);
        if (target)
            target.takeFocus(Qt.OtherFocusReason);
    }

    onPhonesChanged: showPhones()
    Component.onCompleted: showPhones()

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
                phoneName: root.phonesWords
                spaceBelow: 4
            }

            InfoList {
                objectName: "phoneList"

                Repeater {
                    id: rows

                    model: root.shownPhones
                    Component.onCompleted: root.rowRepeater = rows
                    Component.onDestruction: {
                        if (root.rowRepeater === rows)
                            root.rowRepeater = null;
                    }

                    DeviceChoiceRow {
                        required property var modelData
                        required property int index

                        objectName: "phone-" + modelData.serial
                        name: modelData.name
                        maskedSerial: modelData.maskedSerial
                        action: () => {
                            if (typeof root.choose === "function")
                                root.choose(modelData.serial, modelData.transportId);
                        }
                        Keys.onUpPressed: root.moveFocus(index, -1)
                        Keys.onDownPressed: root.moveFocus(index, 1)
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
