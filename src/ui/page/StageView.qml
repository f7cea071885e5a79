import QtQuick
import Zorvan.Assistant

// Exactly one card, chosen by the controller's stage. Actions that talk to the controller are
// handed over only while it is idle: a missing action shows its control disabled.
// Each new card, whether the user or the controller brought it, is announced once to a screen
// reader by the card's header when the page model says its news is due (a progress card only
// when it lasts); the keyboard focus stays on the control the user moved it to, and is given to
// the card's primary action otherwise (see keepFocus()).
Item {
    id: root

    property AssistantPageModel pageModel: null
    property QtObject controller: null
    property var openTutorial: null
    property var quitApplication: null

    readonly property var card: pageModel ? pageModel.card : ({})
    readonly property bool idle: pageModel ? !pageModel.busy : false
    readonly property var redetect: idle ? () => root.pageModel.refresh() : null
    property string loadedKind: ""
    // The page model's number of the card last announced.
    property int announcedShowing: 0

    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    // The card is named by its file, not by its type: only the current stage's card type (and
    // the plug-ins it imports) loads at start, the others on first use. Its properties are
    // bound before it completes, as if written in place.
    function load() {
        const kind = pageModel ? pageModel.cardKind : "";
        if (kind === loadedKind)
            return;
        loadedKind = kind;
        if (kind === "")
            loader.source = "";
        else
            loader.setSource(Qt.resolvedUrl("../cards/" + kind + ".qml"), propertiesOf(kind));
    }

    function propertiesOf(kind) {
        const card = () => root.card;
        const redetect = () => root.redetect;
        switch (kind) {
        case "ProgressCard":
            return {
                "objectName": kind,
                "title": Qt.binding(() => root.card.title || ""),
                "subtitle": Qt.binding(() => root.card.subtitle || "")
            };
        case "OperationProgressCard":
            return {
                "objectName": kind,
                "title": Qt.binding(() => root.card.title || ""),
                "subtitle": Qt.binding(() => root.card.subtitle || ""),
                "steps": Qt.binding(() => root.card.steps || []),
                "phoneName": Qt.binding(() => root.card.deviceName || "")
            };
        case "NoDeviceCard":
            return {
                "objectName": kind,
                "notice": Qt.binding(() => root.card.notice || ""),
                "checklist": Qt.binding(() => root.card.checklist || []),
                "usbNoticeTitle": Qt.binding(() => root.card.usbNoticeTitle || ""),
                "usbNoticeMessage": Qt.binding(() => root.card.usbNoticeMessage || ""),
                "redetect": Qt.binding(redetect),
                "openTutorial": Qt.binding(() => root.openTutorial)
            };
        case "AttentionCard":
            return {
                "objectName": kind,
                "content": Qt.binding(card),
                "action": Qt.binding(redetect),
                "tutorialAction": Qt.binding(() => root.openTutorial)
            };
        case "DeviceChooserCard":
            return {
                "objectName": kind,
                "phones": Qt.binding(() => root.card.phones || []),
                "phonesWords": Qt.binding(() => root.card.phonesWords || ""),
                "identicalPhones": Qt.binding(() => root.card.identicalPhones || false),
                "identicalPhonesCard": Qt.binding(() => root.card.attention || ({})),
                "choose": (serial, transportId) => root.pageModel.chooseDevice(serial, transportId),
                "redetect": Qt.binding(redetect)
            };
        case "AppMissingCard":
        case "AppUpdateCard":
            return {
                "objectName": kind,
                "card": Qt.binding(card),
                "redetect": Qt.binding(redetect)
            };
        case "ReadyCard":
            return {
                "objectName": kind,
                "card": Qt.binding(card),
                "repair": Qt.binding(() => root.idle ? () => root.pageModel.repair() : null),
                "redetect": Qt.binding(redetect)
            };
        case "SuccessCard":
            return {
                "objectName": kind,
                "card": Qt.binding(card),
                "controller": Qt.binding(() => root.controller),
                "quitApplication": Qt.binding(() => root.quitApplication),
                "redetect": Qt.binding(redetect)
            };
        case "FailureCard":
            return {
                "objectName": kind,
                "card": Qt.binding(card),
                "controller": Qt.binding(() => root.controller),
                "retry": Qt.binding(() => root.idle ? () => root.pageModel.retry() : null),
                "openTutorial": Qt.binding(() => root.openTutorial)
            };
        }
        return {
            "objectName": kind
        };
    }

    // Once the new card has laid itself out (a chooser loads its own content).
    function announceStage() {
        const showing = pageModel ? pageModel.newsShowing : 0;
        if (showing === 0 || showing === announcedShowing)
            return;
        announcedShowing = showing;
        Qt.callLater(announceHeader);
    }

    function announceHeader() {
        // Another card came meanwhile: its own news follows.
        if (!pageModel || pageModel.newsShowing !== announcedShowing)
            return;
        const header = headerIn(loader.item);
        if (header)
            header.announce();
    }

    // The first shown item with an announce() in the card, its header, in tree order.
    function headerIn(item) {
        if (!item || !item.visible)
            return null;
        if (typeof item.announce === "function" && typeof item.announced === "string")
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = headerIn(item.children[i]);
            if (found)
                return found;
        }
        return null;
    }

    // Keyboard focus. At start, and whenever no control holds it, the focus goes to the card's
    // primary action, or to its first control when the card has no primary action, as soon as
    // the card offers one; until then the stage holds it. That covers a focused control going
    // away with its card (Return on "开始修复"), being disabled while the controller works, or
    // being gone when a dialog it opened closes: the focus would otherwise fall out of the
    // window and the next Tab start again at the flow panel. A control the user moved to keeps
    // it. A focus given here shows no focus ring unless the user moves the focus with the
    // keyboard (FocusRing).
    function isControl(item) {
        return item !== null && item.activeFocusOnTab && item.enabled && item.visible;
    }

    function isInside(item, ancestor) {
        for (let it = item; it; it = it.parent) {
            if (it === ancestor)
                return true;
        }
        return false;
    }

    function followFocus() {
        if (!isControl(Window.activeFocusItem))
            keepFocusLater();
    }

    function keepFocusLater() {
        Qt.callLater(keepFocus);
    }

    function keepFocus() {
        tabOrder.mainAction = mainActionIn(loader.item);
        // A dialog holds the focus, or the window is not the user's: nothing to place yet.
        if (OpenDialogs.any || !Window.active)
            return;
        const focused = Window.activeFocusItem;
        if (isControl(focused))
            return;
        const target = focusTargetIn(loader.item);
        if (target)
            target.forceActiveFocus(Qt.OtherFocusReason);
        else if (!isInside(focused, root))
            root.forceActiveFocus(Qt.OtherFocusReason);
    }

    // The primary action's button once it is enabled (null while it waits for the
    // controller); with no primary action, the card's first control. A card that names where
    // its focus starts (the chooser: its first phone) is followed.
    function focusTargetIn(card) {
        const start = card && typeof card.focusStart === "function" ? card.focusStart() : null;
        if (start)
            return isControl(start) ? start : null;
        const primary = firstShown(card, item => item.objectName === "primaryButton");
        if (primary) {
            const button = mainActionIn(card);
            return isControl(button) ? button : null;
        }
        return firstShown(card, isControl);
    }

    // The focus item of the card's primary button, enabled or not; null when it has none.
    function mainActionIn(card) {
        const primary = firstShown(card, item => item.objectName === "primaryButton");
        return primary ? firstShown(primary, item => item.objectName === "pressableButton") : null;
    }

    // The first shown item below `item` for which `match` holds, in tree (and Tab) order.
    function firstShown(item, match) {
        if (!item || !item.visible)
            return null;
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (child.visible && match(child))
                return child;
            const found = firstShown(child, match);
            if (found)
                return found;
        }
        return null;
    }

    onPageModelChanged: {
        load();
        announceStage();
    }
    Component.onCompleted: {
        load();
        announceStage();
    }
    Window.onActiveFocusItemChanged: followFocus()
    Window.onActiveChanged: keepFocusLater()

    Connections {
        target: root.pageModel

        function onChanged() {
            root.load();
            root.announceStage();
            root.keepFocusLater();
        }
        function onNewsChanged() {
            root.announceStage();
        }
    }

    Connections {
        target: OpenDialogs

        function onAnyChanged() {
            root.keepFocusLater();
        }
        function onFocusNotReturned() {
            root.keepFocusLater();
        }
    }

    // Tab reaches the card's main action before the steps and facts above it.
    TabOrder {
        id: tabOrder

        card: loader.item
        active: !OpenDialogs.any
    }

    Loader {
        id: loader

        objectName: "cardLoader"
        width: root.width
        onLoaded: root.keepFocusLater()
    }
}
