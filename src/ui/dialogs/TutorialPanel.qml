import QtQuick
import QtQuick.Templates as T
import Zorvan.Assistant

// The tutorial's brand selector beside (from 600 wide) or above the selected brand's steps.
// The selection starts on startBrand and afterwards changes only through the selector; a new
// brand returns the steps to the top with the troubleshooting list closed.
Item {
    id: root

    property string startBrand: "xiaomi"
    property string selectedBrand
    readonly property bool wide: DialogViews.tutorialPanelIsWide(width)
    readonly property var tutorial: BrandTutorialTable.tutorial(selectedBrand)
    readonly property real selectorColumnWidth: 160
    readonly property real selectorStripHeight: 48

    // Chosen in the selector: the steps change away from the focus, so the brand's first step
    // is said.
    function selectBrand(brand) {
        selectedBrand = brand;
        stopFollowingEnd();
        stepPage.contentY = stepPage.originY;
        Accessibility.announce(root, tutorial.choiceWords, false);
    }

    // Started on the turn of the event loop after the troubleshooting list opened. The list
    // is still growing then (and may grow in steps when frames come slowly), so the end is read
    // again on every step, and afterwards the page keeps to the end while it moves, until the
    // user scrolls, the list closes or another brand is chosen.
    function scrollStepPageToEnd() {
        scrollToEnd.stop();
        scrollToEnd.startY = stepPage.contentY;
        scrollToEnd.progress = 0;
        stepPage.followEnd = true;
        scrollToEnd.start();
    }

    function stopFollowingEnd() {
        scrollToEnd.stop();
        stepPage.followEnd = false;
    }

    // Fixed when the panel is made: it does not follow a later startBrand.
    Component.onCompleted: selectedBrand = startBrand

    BrandSelector {
        id: selector

        objectName: "brandSelector"
        width: root.wide ? root.selectorColumnWidth : root.width
        height: root.wide ? root.height : root.selectorStripHeight
        narrow: !root.wide
        selectedBrand: root.selectedBrand
        onSelect: root.selectBrand
    }

    Flickable {
        id: stepPage

        readonly property real endY: originY + Math.max(0, contentHeight - height)
        property bool followEnd: false

        objectName: "stepPage"
        x: root.wide ? selector.width : 0
        y: root.wide ? 0 : selector.height
        width: root.width - x
        height: root.height - y
        contentWidth: width
        contentHeight: page.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onEndYChanged: {
            if (followEnd && !scrollToEnd.running)
                contentY = endY;
        }
        // Moved by the user (drag, wheel, scroll bar): the page stays where it was put.
        onContentYChanged: {
            if (followEnd && !scrollToEnd.running && Math.abs(contentY - endY) > 1)
                followEnd = false;
        }

        T.ScrollBar.vertical: T.ScrollBar {
            id: scrollBar

            policy: T.ScrollBar.AsNeeded
            padding: 2
            width: 7

            contentItem: Rectangle {
                implicitWidth: 3
                radius: 1.5
                color: Theme.tertiaryText
                opacity: 0

                states: State {
                    name: "shown"
                    when: scrollBar.active && scrollBar.size < 1

                    PropertyChanges {
                        target: scrollBar.contentItem
                        opacity: 0.8
                    }
                }
                transitions: Transition {
                    from: "shown"

                    SequentialAnimation {
                        PauseAnimation {
                            duration: 1200
                        }
                        NumberAnimation {
                            property: "opacity"
                            duration: 250
                        }
                    }
                }
            }
        }

        Column {
            id: page

            x: 24
            width: stepPage.width - 2 * x
            topPadding: 20
            bottomPadding: 24
            spacing: 18

            // The brand, its systems and the caution below them, read as one text and reached
            // with Tab before the steps.
            Column {
                id: brandHeading

                readonly property bool speaksForContent: true

                objectName: "brandIntro"
                width: parent.width
                spacing: 4
                activeFocusOnTab: true
                Accessible.role: Accessible.StaticText
                Accessible.name: Accessibility.headerWords(
                    Accessibility.rowWords("", "", brandTitle.text, badge.label), variesNote.text)
                Accessible.focusable: true

                Item {
                    width: parent.width
                    height: Math.max(brandTitle.height, badge.height)

                    // Around the whole heading: the column lays out its own children only.
                    Rectangle {
                        x: -4
                        y: -3
                        width: brandHeading.width + 8
                        height: brandHeading.height + 6
                        visible: brandHeading.activeFocus
                        radius: 6
                        color: "transparent"
                        border.width: 1.5
                        border.color: Theme.accent
                    }

                    ZorvanText {
                        id: brandTitle

                        objectName: "brandTitle"
                        anchors.left: parent.left
                        anchors.right: badge.left
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.tutorial.label
                        textStyle: "title"
                        fontSize: 16
                        elide: Text.ElideRight
                    }

                    StatusBadge {
                        id: badge

                        objectName: "systemsBadge"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.tutorial.systems
                        tone: "blue"
                    }
                }

                ZorvanText {
                    id: variesNote

                    width: parent.width
                    text: "不同系统版本的菜单名称可能略有差异"
                    textStyle: "note"
                    wrapMode: Text.Wrap
                }
            }

            TutorialStepSection {
                objectName: "developerSection"
                width: parent.width
                number: 1
                title: BrandTutorialTable.developerSectionTitle
                steps: root.tutorial.developerSteps
            }

            TutorialStepSection {
                objectName: "usbSection"
                width: parent.width
                number: 2
                title: BrandTutorialTable.usbSectionTitle
                steps: root.tutorial.usbSteps
            }

            NoticeBox {
                objectName: "brandNote"
                width: parent.width
                readable: true
                message: root.tutorial.note
                tone: "amber"
                icon: 0xF6DD
            }

            // Made anew for every brand, so that it starts collapsed again.
            Repeater {
                model: [root.selectedBrand]

                CollapsibleSection {
                    objectName: "troubleshooting"
                    width: page.width
                    title: "还是检测不到手机？"
                    onExpansionChanged: expanded => {
                        if (expanded)
                            Qt.callLater(root.scrollStepPageToEnd);
                        else
                            root.stopFollowingEnd();
                    }

                    BulletList {
                        readable: true
                        items: ["确认数据线支持传输数据", "重新插拔数据线，并更换电脑 USB 接口",
                            "手机出现询问时，勾选“始终允许”并点击“允许”"]
                    }
                }
            }
        }
    }

    // Animates a fraction rather than contentY, so that each step aims at the end as it is then.
    NumberAnimation {
        id: scrollToEnd

        property real startY: 0
        property real progress: 0

        target: scrollToEnd
        property: "progress"
        from: 0
        to: 1
        duration: 180
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]

        onProgressChanged: stepPage.contentY = startY + (stepPage.endY - startY) * progress
    }
}
