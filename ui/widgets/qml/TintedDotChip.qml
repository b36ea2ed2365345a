import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A label on a tint of its colour (or a faint ink without one), led by a glyph or a colour dot.
Rectangle {
    id: root

    required property WindowTheme theme
    property string label: ""
    // A color, or undefined for none.
    property var chipColour: undefined
    property string glyph: ""
    // "chip" or "badge".
    property string size: "chip"
    property bool showDot: false
    // Asked of figures in counts; Qt 6.4 offers no font features to QML, so the label draws its
    // font's default figures until the toolkit does.
    property bool tabularFigures: false
    readonly property var chipStyle: WidgetStyle.tintedDotChip(root.theme, root.chipColour, root.glyph.length > 0,
                                                               root.size, root.showDot)

    implicitWidth: row.implicitWidth + 2 * root.chipStyle.paddingHorizontal
    implicitHeight: row.implicitHeight + 2 * root.chipStyle.paddingVertical
    radius: root.chipStyle.radius
    color: root.chipStyle.background

    Row {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 2 * root.chipStyle.paddingHorizontal)
        spacing: root.chipStyle.leading === "none" ? 0 : root.chipStyle.leadingGap

        Text {
            objectName: "chipGlyph"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.chipStyle.leading === "glyph"
            text: root.glyph
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: root.chipStyle.glyphSize
            color: root.chipStyle.foreground
        }
        Rectangle {
            objectName: "chipDot"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.chipStyle.leading === "dot"
            width: root.chipStyle.dotSize
            height: root.chipStyle.dotSize
            radius: width / 2
            color: root.chipStyle.dotColour
        }
        Text {
            objectName: "chipLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: root.theme.textFont("micro")
            color: root.chipStyle.foreground
        }
    }
}
