import QtQuick
import QtQuick.Controls
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// An icon item of a segmented control: the glyph at 18 px, its colour running from inkTertiary to
// ink over 160 ms as the selection changes, and the label as a tooltip after a 300 ms hover.
Item {
    id: root

    required property WindowTheme theme
    property string glyph: ""
    property string label: ""
    property bool selected: false
    property real selectedness: root.selected ? 1 : 0
    // Read again when the palette changes: the rule reads the theme's palette, which this binding
    // would not see by itself.
    readonly property color contentColor: root.theme.ink, WidgetStyle.segmentContentColor(root.theme, root.selectedness)
    readonly property bool tooltipShown: tip.visible

    signal clicked()

    implicitWidth: 32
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

    Text {
        objectName: "segmentGlyph"
        anchors.centerIn: parent
        text: root.glyph
        textFormat: Text.PlainText
        font.family: root.theme.iconFontFamily
        font.pixelSize: WidgetStyle.iconSegmentGlyphSize()
        color: root.contentColor
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    ToolTip {
        id: tip
        text: root.label
        delay: WidgetStyle.iconSegmentTooltipDelay()
        visible: mouse.containsMouse && root.label.length > 0
    }
}
