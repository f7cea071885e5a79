import QtQuick
import Zorvan.Assistant

// A value on one line, cut with an ellipsis.
ZorvanText {
    elide: Text.ElideRight
    maximumLineCount: 1
}
