import QtQuick
import Zorvan.Assistant

// Text in one of the window's text styles ("base", "note", "title", "mono", "sectionLabel",
// "secondary", "pill"). The font is set as a whole (it carries the family fallback list), so
// change its size and weight through fontSize and fontWeight, not font.*.
Text {
    property string textStyle: "base"
    readonly property var styleData: Theme.textStyle(textStyle)
    property real fontSize: styleData.size
    property int fontWeight: styleData.weight

    font: Theme.font(textStyle, fontSize, fontWeight)
    color: Theme[styleData.colorRole]
    lineHeightMode: Text.FixedHeight
    lineHeight: fontSize * styleData.lineHeight
    textFormat: Text.PlainText
}
