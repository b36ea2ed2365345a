import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// One favourite: its 18-pixel mark (own icon, leading emoji or the icon of its kind), its label, and
// on hover a remove button when `removable`.
Rectangle {
    id: row

    required property var entry
    required property WindowTheme theme
    property bool removable: false
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts

    signal tapped
    signal removeRequested
    // A secondary click or a long press, at `pointer` (row coordinates).
    signal contextRequested(point pointer)

    objectName: "favoriteRow_" + entry.entityId
    height: theme.rowHeight
    radius: 6
    color: entry.active ? theme.selectionFill : (mouse.containsMouse ? theme.hoverOverlay : "transparent")
    Accessible.role: Accessible.Button
    Accessible.name: entry.label
    Accessible.selected: entry.active

    Text {
        id: mark

        x: 10
        width: 18
        horizontalAlignment: Text.AlignHCenter
        anchors.verticalCenter: parent.verticalCenter
        font.family: row.entry.markFont !== "" ? row.entry.markFont : row.fonts.rowTitle.family
        font.pixelSize: row.entry.markFont !== "" ? 18 : 15
        text: row.entry.markText
        textFormat: Text.PlainText
        color: row.entry.markColor !== "" ? row.entry.markColor : row.theme.inkSecondary
        transform: Scale {
            origin.x: mark.width / 2
            xScale: row.entry.markMirrored && Qt.application.layoutDirection === Qt.RightToLeft ? -1 : 1
        }
    }

    Text {
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: remove.visible ? remove.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.label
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

    Text {
        id: remove

        objectName: "removeFavorite_" + row.entry.entityId
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: row.removable && (mouse.containsMouse || removeMouse.containsMouse)
        font.family: ShellMetrics.iconFontFamily
        font.pixelSize: 16
        text: ShellMetrics.closeIcon
        textFormat: Text.PlainText
        color: row.theme.inkTertiary
        Accessible.role: Accessible.Button
        Accessible.name: "Remove from favorites"

        MouseArea {
            id: removeMouse

            anchors.fill: parent
            anchors.margins: -4
            hoverEnabled: true
            onClicked: row.removeRequested()
        }
    }
}
