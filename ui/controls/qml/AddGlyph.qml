import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The round plus mark of the rows that add an item.
Rectangle {
    id: root

    required property WindowTheme theme
    property color glyphColor: theme.onFill
    property color circleColor: theme.primary

    implicitWidth: 22
    implicitHeight: 22
    radius: 11
    color: circleColor

    Behavior on color {
        ColorAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    ScaleDownToFitBox {
        id: fit

        anchors.centerIn: parent
        width: Math.min(fit.naturalWidth, root.width)

        Text {
            objectName: "addGlyphPlus"
            text: "+"
            font.pixelSize: 18
            font.weight: Font.Light
            lineHeight: 1
            color: root.glyphColor

            Behavior on color {
                ColorAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
        }
    }
}
