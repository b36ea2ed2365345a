pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Widgets

// `count` placeholder rows inside a loader that says what is loading ("Loading your areas").
SkeletonLoader {
    id: root

    property int count: 5
    property string leading: "circle"
    property real leadingSize: 36
    property real titleWidth: 160
    property real subtitleWidth: -1

    width: parent ? parent.width : implicitWidth

    Column {
        width: root.width

        Repeater {
            model: root.count

            SkeletonRow {
                required property int index

                objectName: "skeletonRow" + index
                theme: root.theme
                loader: root
                leading: root.leading
                leadingSize: root.leadingSize
                // Alternate widths so the rows do not read as a table.
                titleWidth: index % 2 === 0 ? root.titleWidth : root.titleWidth * 0.7
                subtitleWidth: root.subtitleWidth
            }
        }
    }
}
