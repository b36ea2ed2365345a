pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Widgets

// Statistic cards as they load: 168 wide, alternately 96 and 112 high, wrapped 12 apart.
SkeletonLoader {
    id: root

    property int count: 4

    width: parent ? parent.width : implicitWidth

    Flow {
        x: 20
        width: root.width - 40
        spacing: 12

        Repeater {
            model: root.count

            Rectangle {
                id: card

                required property int index

                width: 168
                height: WidgetStyle.skeletonStatCardHeight(index)
                radius: 12
                color: root.theme.surface
                border.width: 1
                border.color: root.theme.divider

                SkeletonBox {
                    x: 16; y: 16; width: 90; height: 11; cornerRadius: 3
                    theme: root.theme; loader: root
                }
                SkeletonBox {
                    x: 16; y: card.height - 16 - height; width: 62; height: 26; cornerRadius: 4
                    theme: root.theme; loader: root
                }
            }
        }
    }
}
