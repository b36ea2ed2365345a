import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A text item of a segmented control: the label in micro, its colour running from inkTertiary to ink
// over 160 ms as the selection changes.
Item {
    id: root

    required property WindowTheme theme
    property string label: ""
    property bool selected: false
    property real selectedness: root.selected ? 1 : 0
    // Read again when the palette changes: the rule reads the theme's palette, which this binding
    // would not see by itself.
    readonly property color contentColor: root.theme.ink, WidgetStyle.segmentContentColor(root.theme, root.selectedness)

    signal clicked()

    implicitWidth: text.implicitWidth + 4
    implicitHeight: 28
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.checked: root.selected

    Behavior on selectedness {
        NumberAnimation {
            duration: WidgetStyle.segmentColorDuration()
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1]
        }
    }

    ScaleDownToFitBox {
        id: fit

        anchors.centerIn: parent
        width: Math.min(fit.naturalWidth, root.width - 4)

        Text {
            id: text

            objectName: "segmentLabel"
            text: root.label
            textFormat: Text.PlainText
            font: root.theme.textFont("micro")
            color: root.contentColor
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
