pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The loading placeholder of the knowledge page: invisible for its first 150 ms, then `cards`
// card-shaped boxes (a pill, a full bar and a shorter bar), or the summary's box when `cards` is 0.
Item {
    id: root

    required property WindowTheme theme
    property string label
    property int cards: 5
    property bool shown: false

    implicitHeight: column.implicitHeight
    opacity: root.shown ? 1 : 0
    Accessible.role: Accessible.Animation
    Accessible.name: root.label

    Timer {
        interval: 150
        running: true
        onTriggered: root.shown = true
    }

    Column {
        id: column

        width: root.width
        spacing: 12

        Rectangle {
            visible: root.cards === 0
            width: column.width
            height: 72
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: root.theme.divider

            SkeletonBox { x: 16; y: 20; width: 32; height: 32; circle: true; theme: root.theme }
            SkeletonBox { x: 60; y: 22; width: 140; height: 12; theme: root.theme }
            SkeletonBox { x: 60; y: 40; width: 200; height: 10; theme: root.theme }
        }

        Repeater {
            model: root.cards

            delegate: Rectangle {
                width: column.width
                height: 96
                radius: 12
                color: root.theme.surface
                border.width: 1
                border.color: root.theme.divider

                SkeletonBox { x: 16; y: 16; width: 80; height: 18; cornerRadius: 9; theme: root.theme }
                SkeletonBox { x: 16; y: 44; width: parent.width - 32; height: 12; theme: root.theme }
                SkeletonBox { x: 16; y: 66; width: (parent.width - 32) * 0.6; height: 12; theme: root.theme }
            }
        }
    }
}
