import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A placeholder row: a leading circle or rounded square (or none), then a title bar and an
// optional subtitle bar, vertically centred.
Item {
    id: root

    required property WindowTheme theme
    property SkeletonLoader loader: null
    // "circle", "square" or "none".
    property string leading: "circle"
    property real leadingSize: 36
    property real titleWidth: 160
    // Below 0: no subtitle bar.
    property real subtitleWidth: -1
    property real horizontalPadding: 20
    property real verticalPadding: 10

    implicitWidth: row.implicitWidth + 2 * root.horizontalPadding
    implicitHeight: Math.max(row.implicitHeight, 0) + 2 * root.verticalPadding

    Row {
        id: row

        x: root.horizontalPadding
        y: root.verticalPadding
        spacing: root.leading === "none" ? 0 : 14

        SkeletonBox {
            visible: root.leading !== "none"
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? root.leadingSize : 0
            height: root.leadingSize
            theme: root.theme
            loader: root.loader
            circle: root.leading === "circle"
            cornerRadius: 8
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            SkeletonBox {
                width: root.titleWidth
                height: 13
                theme: root.theme
                loader: root.loader
                cornerRadius: 3
            }
            SkeletonBox {
                visible: root.subtitleWidth >= 0
                width: Math.max(root.subtitleWidth, 0)
                height: 12
                theme: root.theme
                loader: root.loader
                cornerRadius: 3
            }
        }
    }
}
