import QtQuick
import Zorvan.Assistant

// The grant or the revoke is running: fixed steps and a warning, nothing to press. Its
// announcement names the phone and ends with the warning.
FullWidthColumn {
    id: root

    property string title
    property string subtitle
    // The phone being changed, said in the announcement (empty when none is known).
    property string phoneName: ""
    // [{label, status}]
    property var steps: []

    spacing: 16

    StageHeader {
        busy: true
        tone: "blue"
        title: root.title
        subtitle: root.subtitle
        phoneName: root.phoneName
        notice: warningBox.message
        spaceBelow: 4
    }

    StepProgressList {
        objectName: "steps"
        steps: root.steps
    }

    NoticeBox {
        id: warningBox

        objectName: "warning"
        tone: "amber"
        icon: 0xF660
        message: "完成前请不要拔掉数据线，也不要锁定手机"
    }
}
