import QtQuick

Rectangle {
    color: "#FCFCFC"
}
