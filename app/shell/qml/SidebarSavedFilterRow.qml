import QtQuick
import Quellory.Ui.Theme

// A saved filter: its colour as an 8-pixel dot (filled while the row is active, a ring otherwise)
// and its name.
Rectangle {
    id: row

    required property var entry
    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts

    signal tapped
    // A secondary click or a long press, at `pointer` (row coordinates).
    signal contextRequested(point pointer)

    objectName: "savedFilterRow_" + entry.id
    height: theme.rowHeight
    radius: 6
    color: entry.active ? theme.selectionFill : (mouse.containsMouse ? theme.hoverOverlay : "transparent")
    Accessible.role: Accessible.Button
    Accessible.name: entry.name
    Accessible.selected: entry.active

    Rectangle {
        id: dot

        readonly property color tint: row.entry.color !== "" ? row.entry.color : row.theme.inkTertiary

        x: 15
        width: 8
        height: 8
        radius: 4
        anchors.verticalCenter: parent.verticalCenter
        color: row.entry.active ? tint : "transparent"
        border.color: tint
        border.width: row.entry.active ? 0 : 1.5
    }

    Text {
        x: 38
        width: parent.width - x - 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: row.fonts.rowTitle
        color: row.entry.active ? row.theme.ink : row.theme.inkSecondary
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouseEvent => {
            if (mouseEvent.button === Qt.RightButton)
                row.contextRequested(Qt.point(mouseEvent.x, mouseEvent.y));
            else
                row.tapped();
        }
        onPressAndHold: mouseEvent => row.contextRequested(Qt.point(mouseEvent.x, mouseEvent.y))
    }
}
