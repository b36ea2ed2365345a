pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Widgets

// Bars of the given widths, 12 high and 12 apart, inside a loader.
SkeletonLoader {
    id: root

    property var barWidths: [220, 180, 140]
    property real padding: 20
    property real horizontalInset: root.padding
    property real verticalInset: root.padding

    Column {
        x: root.horizontalInset
        y: root.verticalInset
        spacing: 12
        bottomPadding: root.verticalInset
        rightPadding: root.horizontalInset

        Repeater {
            model: root.barWidths

            SkeletonBox {
                required property real modelData

                width: modelData
                height: 12
                cornerRadius: 3
                theme: root.theme
                loader: root
            }
        }
    }
}
