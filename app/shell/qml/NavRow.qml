import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// One destination row of the sidebar or the drawer: icon, label and count badge; active rows show
// the selected icon on the selection fill. A tap is reported through `tapped`.
Rectangle {
    id: row

    required property var entry
    required property WindowTheme theme
    // The theme\'s text styles by name.
    readonly property var fonts: theme.fonts
    readonly property bool active: entry.active

    signal tapped

    objectName: "navRow_" + entry.destination
    height: theme.rowHeight
    radius: 6
    color: active ? theme.selectionFill : (mouse.containsMouse ? theme.hoverOverlay : "transparent")
    Accessible.role: Accessible.Button
    Accessible.name: entry.label
    Accessible.selected: active

    Text {
        id: icon

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        font.family: ShellMetrics.iconFontFamily
        font.pixelSize: 18
        text: row.active ? row.entry.selectedIconText : row.entry.iconText
        textFormat: Text.PlainText
        color: row.active ? row.theme.primary : row.theme.inkTertiary
        transform: Scale {
            origin.x: icon.width / 2
            xScale: row.entry.mirrored && Qt.application.layoutDirection === Qt.RightToLeft ? -1 : 1
        }
    }

    Text {
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: badge.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: row.fonts.rowTitle
        color: row.active ? row.theme.ink : row.theme.inkSecondary
    }

    CountBadge {
        id: badge

        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        theme: row.theme
        count: row.entry.badgeCount
        overdueCount: row.entry.overdueCount
        accessibleText: row.entry.badgeText
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.tapped()
    }
}
