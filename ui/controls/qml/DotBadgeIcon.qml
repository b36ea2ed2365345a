import QtQuick
import Quellory.Ui.Theme

// An icon with an optional 6-px dot 2 px beyond its top right corner, drawn over it and not clipped.
Item {
    id: root

    required property WindowTheme theme
    property bool showDot: false
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder

        anchors.fill: parent
    }

    Rectangle {
        objectName: "badgeDot"
        visible: root.showDot
        x: root.width + 2 - width
        y: -2
        width: 6
        height: 6
        radius: 3
        color: root.theme.ink
    }
}
