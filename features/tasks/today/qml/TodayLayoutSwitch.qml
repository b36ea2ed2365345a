pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// The header's layout choice: one segment per layout, the current one raised.
Rectangle {
    id: root

    required property WindowTheme theme
    required property var names
    required property var labels
    required property string current

    signal chosen(string name)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: 28
    radius: 8
    color: root.theme.surfaceSunken

    Row {
        id: segments
        x: 2
        y: 2
        Repeater {
            model: root.names.length
            Rectangle {
                id: segment
                required property int index
                readonly property bool selected: root.names[segment.index] === root.current
                objectName: "layout_" + root.names[segment.index]
                width: label.implicitWidth + 20
                height: 24
                radius: 6
                color: segment.selected ? root.theme.surfaceRaised : "transparent"
                border.width: segment.selected ? 1 : 0
                border.color: root.theme.border
                Accessible.role: Accessible.RadioButton
                Accessible.name: root.labels[segment.index]
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: root.labels[segment.index]
                    textFormat: Text.PlainText
                    color: segment.selected ? root.theme.ink : root.theme.inkSecondary
                    font: root.theme.textFont("caption", { weight: segment.selected ? Font.DemiBold : Font.Normal })
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.chosen(root.names[segment.index])
                }
            }
        }
    }
}
