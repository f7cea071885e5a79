import QtQuick
import Zorvan.Assistant

// A checklist entry: the title and, below it, the hint.
Column {
    id: root

    property string title
    property string hint
    // What a row that holds the entry reads for it.
    readonly property string accessibleText: Accessibility.titleAndHintWords(title, hint)

    ZorvanText {
        objectName: "title"
        width: root.width
        text: root.title
        wrapMode: Text.Wrap
    }

    ZorvanText {
        objectName: "hint"
        width: root.width
        text: root.hint
        textStyle: "note"
        wrapMode: Text.Wrap
    }
}
