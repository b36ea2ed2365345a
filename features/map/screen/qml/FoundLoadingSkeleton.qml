pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The Found view's shape while its first answer loads: groups of rows, and beside them on a wide
// window the side column's rows.
SkeletonLoader {
    id: skeleton

    property bool wide: false

    // A kind badge and two lines of text.
    component RowPlaceholder: Row {
        id: placeholder

        required property WindowTheme theme
        required property SkeletonLoader loader
        property real barWidth: 150

        spacing: 8

        SkeletonBox {
            theme: placeholder.theme
            loader: placeholder.loader
            width: 28
            height: 28
            cornerRadius: 6
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            SkeletonBox {
                theme: placeholder.theme
                loader: placeholder.loader
                width: placeholder.barWidth
                height: 13
                cornerRadius: 3
            }
            SkeletonBox {
                theme: placeholder.theme
                loader: placeholder.loader
                width: 90
                height: 10
                cornerRadius: 3
            }
        }
    }

    width: parent ? parent.width : implicitWidth

    Column {
        width: skeleton.wide ? (skeleton.width - 48) * 3 / 5 : skeleton.width
        spacing: 12

        SkeletonBox {
            theme: skeleton.theme
            loader: skeleton
            width: 120
            height: 11
            cornerRadius: 3
        }
        Repeater {
            model: [3, 2, 2]

            Column {
                id: group

                required property int modelData

                spacing: 8

                RowPlaceholder {
                    theme: skeleton.theme
                    loader: skeleton
                    barWidth: 200
                }
                Repeater {
                    model: group.modelData

                    RowPlaceholder {
                        id: matchRow

                        required property int index

                        x: 36
                        theme: skeleton.theme
                        loader: skeleton
                        barWidth: matchRow.index % 2 === 0 ? 150 : 180
                    }
                }
            }
        }
    }
    Column {
        visible: skeleton.wide
        x: (skeleton.width - 48) * 3 / 5 + 48
        spacing: 12

        SkeletonBox {
            theme: skeleton.theme
            loader: skeleton
            width: 96
            height: 11
            cornerRadius: 3
        }
        Repeater {
            model: [180, 140, 200, 160]

            RowPlaceholder {
                id: sideRow

                required property int modelData

                theme: skeleton.theme
                loader: skeleton
                barWidth: sideRow.modelData
            }
        }
    }
}
