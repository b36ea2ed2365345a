import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A box that shows a selection: accent tint and outline when selected, else the given fill and
// border; the change animates over 150 ms (none under reduced motion).
Item {
    id: root

    required property WindowTheme theme
    property bool selected: false
    property real radius: 0
    property var unselectedFill: undefined
    property var unselectedBorder: undefined
    property real padding: 0
    default property alias content: holder.data
    readonly property var decoration: WidgetStyle.selectableTile(root.theme, root.selected, root.unselectedFill,
                                                                 root.unselectedBorder, root.radius)
    readonly property int duration: WidgetStyle.selectableTileDuration(root.theme.reducedMotion)

    implicitWidth: holder.childrenRect.width + 2 * root.padding
    implicitHeight: holder.childrenRect.height + 2 * root.padding

    Rectangle {
        objectName: "tileFill"
        anchors.fill: parent
        radius: root.radius
        color: root.decoration.fill
        Behavior on color {
            ColorAnimation { duration: root.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1] }
        }
    }
    Item {
        id: holder
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: root.height - 2 * root.padding
    }
    Rectangle {
        objectName: "tileOutline"
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.decoration.borderWidth
        border.color: root.decoration.borderColor
        Behavior on border.color {
            ColorAnimation { duration: root.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1] }
        }
    }
}
