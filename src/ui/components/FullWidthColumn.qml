import QtQuick

// A column whose children all take its width.
Column {
    id: root

    onChildrenChanged: {
        for (let i = 0; i < children.length; ++i)
            children[i].width = Qt.binding(() => root.width);
    }
}
