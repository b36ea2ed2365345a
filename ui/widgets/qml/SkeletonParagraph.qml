pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A heading bar and `lineCount` lines, some of them shorter, as a text page loads.
Column {
    id: root

    required property WindowTheme theme
    property SkeletonLoader loader: null
    property int lineCount: 6
    readonly property var factors: WidgetStyle.skeletonParagraphLines(root.lineCount)

    width: parent ? parent.width : implicitWidth
    leftPadding: 24
    rightPadding: 24
    topPadding: 20
    bottomPadding: 20
    spacing: 0

    SkeletonBox {
        width: 220
        height: 24
        cornerRadius: 4
        theme: root.theme
        loader: root.loader
    }
    Item { width: 1; height: 20 }
    Column {
        width: root.width - root.leftPadding - root.rightPadding
        spacing: 12

        Repeater {
            model: root.factors

            SkeletonBox {
                required property real modelData
                required property int index

                objectName: "paragraphLine" + index
                width: parent.width * modelData
                height: 12
                cornerRadius: 3
                theme: root.theme
                loader: root.loader
            }
        }
    }
}
