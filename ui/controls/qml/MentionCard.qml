import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// A mention's preview: the kind's icon on a tinted tile, the name on one line and the kind's label,
// with an arrow when it opens the item.
Rectangle {
    id: root

    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: root.theme.fonts
    property string name: ""
    property color kindColor: root.theme.accent
    property string kindLabel: ""
    property string kindGlyph: ""
    property bool tappable: false

    signal entered()
    signal exited()
    signal tapped()

    width: 200
    height: 56
    radius: 8
    color: root.theme.surface
    border.width: 1
    border.color: Qt.alpha(root.theme.divider, root.theme.divider.a * 0.5)

    Rectangle {
        id: tile

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: 8
        color: Qt.alpha(root.kindColor, 0.12)

        Text {
            anchors.centerIn: parent
            text: root.kindGlyph
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 20
            color: root.theme.ink
        }
    }
    Column {
        anchors.left: tile.right
        anchors.leftMargin: 10
        anchors.right: root.tappable ? arrow.left : parent.right
        anchors.rightMargin: root.tappable ? 6 : 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            text: ControlsStyle.mentionLabel(root.name).substring(1)
            textFormat: Text.PlainText
            font: root.theme.textFont("rowTitle", { weight: Font.Bold })
            color: root.theme.ink
        }
        Text {
            width: parent.width
            elide: Text.ElideRight
            text: root.kindLabel
            textFormat: Text.PlainText
            font: root.theme.textFont("micro")
            color: root.theme.inkSecondary
        }
    }
    Text {
        id: arrow

        visible: root.tappable
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: ControlIcons.chevron
        textFormat: Text.PlainText
        font.family: ControlIcons.family
        font.pixelSize: 12
        color: root.theme.inkTertiary
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onEntered: root.entered()
        onExited: root.exited()
        onClicked: if (root.tappable) root.tapped()
    }
}
