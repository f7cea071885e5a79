import QtQuick
import Zorvan.Assistant

// Exactly one card, chosen by the controller's stage. Actions that talk to the controller are
// handed over only while it is idle: a missing action shows its control disabled.
Item {
    id: root

    property AssistantPageModel pageModel: null
    property QtObject controller: null
    property var openTutorial: null
    property var quitApplication: null

    readonly property var card: pageModel ? pageModel.card : ({})
    readonly property bool idle: pageModel ? !pageModel.busy : false
    readonly property var redetect: idle ? () => root.pageModel.refresh() : null
    readonly property var cards: ({
            "ProgressCard": progressCard,
            "NoDeviceCard": noDeviceCard,
            "AttentionCard": attentionCard,
            "DeviceChooserCard": deviceChooserCard,
            "AppMissingCard": appMissingCard,
            "AppUpdateCard": appUpdateCard,
            "ReadyCard": readyCard,
            "SuccessCard": successCard,
            "OperationProgressCard": operationProgressCard,
            "FailureCard": failureCard
        })

    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader

        objectName: "cardLoader"
        width: root.width
        sourceComponent: root.pageModel ? root.cards[root.pageModel.cardKind] : null
    }

    Component {
        id: progressCard

        ProgressCard {
            objectName: "ProgressCard"
            title: root.card.title || ""
            subtitle: root.card.subtitle || ""
        }
    }

    Component {
        id: noDeviceCard

        NoDeviceCard {
            objectName: "NoDeviceCard"
            notice: root.card.notice || ""
            redetect: root.redetect
            openTutorial: root.openTutorial
        }
    }

    Component {
        id: attentionCard

        AttentionCard {
            objectName: "AttentionCard"
            content: root.card
            action: root.redetect
            tutorialAction: root.openTutorial
        }
    }

    Component {
        id: deviceChooserCard

        DeviceChooserCard {
            objectName: "DeviceChooserCard"
            phones: root.card.phones || []
            identicalPhones: root.card.identicalPhones || false
            identicalPhonesCard: root.card.attention || ({})
            choose: serial => root.pageModel.chooseDevice(serial)
            redetect: root.redetect
        }
    }

    Component {
        id: appMissingCard

        AppMissingCard {
            objectName: "AppMissingCard"
            card: root.card
            redetect: root.redetect
        }
    }

    Component {
        id: appUpdateCard

        AppUpdateCard {
            objectName: "AppUpdateCard"
            card: root.card
            redetect: root.redetect
        }
    }

    Component {
        id: readyCard

        ReadyCard {
            objectName: "ReadyCard"
            card: root.card
            repair: root.idle ? () => root.pageModel.repair() : null
            redetect: root.redetect
        }
    }

    Component {
        id: successCard

        SuccessCard {
            objectName: "SuccessCard"
            card: root.card
            controller: root.controller
            quitApplication: root.quitApplication
            redetect: root.redetect
        }
    }

    Component {
        id: operationProgressCard

        OperationProgressCard {
            objectName: "OperationProgressCard"
            title: root.card.title || ""
            subtitle: root.card.subtitle || ""
            steps: root.card.steps || []
        }
    }

    Component {
        id: failureCard

        FailureCard {
            objectName: "FailureCard"
            card: root.card
            controller: root.controller
            retry: root.idle ? () => root.pageModel.retry() : null
            openTutorial: root.openTutorial
        }
    }
}
