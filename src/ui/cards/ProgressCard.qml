import QtQuick
import Zorvan.Assistant

// A stage that only needs patience: the header with its spinner, no actions.
FullWidthColumn {
    id: root

    property string title
    property string subtitle

    StageHeader {
        busy: true
        tone: "blue"
        title: root.title
        subtitle: root.subtitle
    }
}
