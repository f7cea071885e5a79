import QtQuick
import QtQuick.Layouts
import Zorvan.Assistant

// No phone yet: what to check (ticked off as far as the USB bus shows), what keeps a phone with
// USB debugging from the assistant, the re-detect button, the controller's notice after a
// manual re-detect that still found nothing, and more hints behind a collapsed section.
// What changes by itself is announced once: a row checked off or the USB notice politely, the
// red notice assertively, after the card's own announcement when it comes with the card.
FullWidthColumn {
    id: root

    property string notice: ""
    // Three rows of {title, hint, status}.
    property var checklist: []
    property string usbNoticeTitle: ""
    property string usbNoticeMessage: ""
    property var redetect: null
    property var openTutorial: null

    // What has been announced (or was there when the card appeared).
    property var heard: ({})

    function shownNow() {
        return {
            "rows": root.checklist,
            "notice": Accessibility.headerWords(root.usbNoticeTitle, root.usbNoticeMessage),
            "urgentNotice": root.notice
        };
    }

    function announceNews() {
        const news = Accessibility.checklistNews(root.heard, shownNow());
        root.heard = news.heard;
        Accessibility.announce(root, news.words, news.assertive);
    }

    // Once the model's change has settled (a row and the notice it brings change together),
    // and after the announcement of a new card, which StageView makes once the card has laid
    // itself out: news that comes with the card follows it.
    function announceNewsLater() {
        Qt.callLater(root.announceNews);
    }

    function row(index) {
        return root.checklist[index] || {
            "title": "",
            "hint": "",
            "status": "pending"
        };
    }

    spacing: 16

    Component.onCompleted: {
        const shown = shownNow();
        heard = {
            "rows": shown.rows,
            "notice": shown.notice,
            "urgentNotice": ""
        };
        if (notice !== "")
            Qt.callLater(announceNewsLater);
    }
    onChecklistChanged: Qt.callLater(announceNewsLater)
    onUsbNoticeTitleChanged: Qt.callLater(announceNewsLater)
    onNoticeChanged: Qt.callLater(announceNewsLater)

    StageHeader {
        icon: 0xF8CF
        tone: "neutral"
        title: "连接你的 Android 手机"
        subtitle: "使用数据线连接电脑。识别成功后，会自动进入下一步。"
        // The card begins with what each row shows; the red notice follows on its own.
        details: Accessibility.checklistCardWords({
            "rows": root.checklist,
            "notice": Accessibility.headerWords(root.usbNoticeTitle, root.usbNoticeMessage)
        })
        spaceBelow: 4
    }

    InfoList {
        objectName: "checklist"

        InfoRow {
            leading: StepStatusIcon {
                objectName: "checklistStatus0"
                status: root.row(0).status
            }
            valueItem: ChecklistItemText {
                objectName: "checklistItem0"
                title: root.row(0).title
                hint: root.row(0).hint
            }
        }

        InfoRow {
            leading: StepStatusIcon {
                objectName: "checklistStatus1"
                status: root.row(1).status
            }
            valueItem: ChecklistItemText {
                objectName: "checklistItem1"
                title: root.row(1).title
                hint: root.row(1).hint
            }
            trailing: TutorialLink {
                objectName: "checklistTutorialLink"
                label: "查看教程"
                onPressed: root.openTutorial
            }
        }

        InfoRow {
            leading: StepStatusIcon {
                objectName: "checklistStatus2"
                status: root.row(2).status
            }
            valueItem: ChecklistItemText {
                objectName: "checklistItem2"
                title: root.row(2).title
                hint: root.row(2).hint
            }
        }
    }

    NoticeBox {
        objectName: "usbNotice"
        visible: root.usbNoticeTitle !== ""
        tone: "amber"
        icon: 0xF660
        title: root.usbNoticeTitle
        message: root.usbNoticeMessage
    }

    ActionBar {
        objectName: "actionBar"
        primaryLabel: "重新检测"
        primaryHint: "⌘R"
        primaryAction: root.redetect
        trailing: AutoDetectIndicator {
            objectName: "autoDetectIndicator"
        }
    }

    RowLayout {
        objectName: "notice"
        visible: root.notice !== ""
        spacing: 6

        Icon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: (noticeText.lineHeight - size) / 2
            codePoint: 0xF658
            size: 14
            color: Theme.red
        }

        ZorvanText {
            id: noticeText

            objectName: "noticeText"
            Layout.fillWidth: true
            text: root.notice
            textStyle: "pill"
            color: Theme.red
            wrapMode: Text.Wrap
        }
    }

    // Made anew each time the card is shown, so it starts collapsed.
    CollapsibleSection {
        objectName: "troubleshooting"
        title: "还是检测不到手机？"

        BulletList {
            items: ["确认数据线支持传输数据，而不仅是充电", "在手机通知栏中，将 USB 用途改为“传输文件”", "重新插拔数据线，或更换电脑上的 USB 接口"]
        }
    }
}
