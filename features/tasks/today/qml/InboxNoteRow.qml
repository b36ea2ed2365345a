import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls

// A note filed nowhere yet, in the Inbox's Notes group: a note glyph and its title; a tap opens it.
// With `hasMenu`, a secondary click opens the row's menu at the pointer and the "More" control at
// the row's end (shown while hovered) opens it at the row.
Pressable {
    id: root

    property string title
    property int rowHeight: 28
    property bool hasMenu: false
    // The note has writes waiting in the outbox.
    property bool pendingSync: false

    signal opened
    signal menuRequested(rect anchor)

    label: root.title.length > 0 ? root.title : "Untitled"
    borderRadius: 8
    minSize: 0
    hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.04)
    onActivated: root.opened()

    Row {
        x: 20
        width: root.width - 40
        height: Math.max(root.rowHeight, titleText.implicitHeight) + 8
        spacing: 10

        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.icon(0xE605)
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.theme.inkTertiary
        }
        Text {
            id: titleText

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 26 - (pendingMarker.visible ? pendingMarker.width + 10 : 0)
                   - (menuButton.visible ? menuButton.width : 0)
            text: root.title.length > 0 ? root.title : "Untitled"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.title.length > 0 ? root.theme.ink : root.theme.inkMuted
            font: root.theme.textFont("rowTitle")
        }
        Text {
            id: pendingMarker

            objectName: "notePendingMarker"
            visible: root.pendingSync
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.icon(0xEF64)
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 11
            color: root.theme.inkTertiary
            Accessible.name: "Not synced yet"
            ToolTip.visible: pendingHover.hovered
            ToolTip.text: "Not synced yet"

            HoverHandler {
                id: pendingHover
            }
        }
    }

    TapHandler {
        enabled: root.hasMenu
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => root.menuRequested(Qt.rect(eventPoint.scenePosition.x, eventPoint.scenePosition.y, 1, 1))
    }

    Pressable {
        id: menuButton

        objectName: "noteRowMenu"
        visible: root.hasMenu && (root.hovered || menuButton.hovered)
        // Ends where the title's line ends, inside the row's content.
        x: root.width - 20 - width
        y: (Math.max(root.rowHeight, titleText.implicitHeight) + 8 - height) / 2
        theme: root.theme
        width: 28
        height: 28
        borderRadius: 6
        hoverColor: root.theme.surfaceSunken
        label: "More"
        tooltip: "More"
        onActivated: {
            const corner = root.mapToItem(null, 0, 0)
            root.menuRequested(Qt.rect(corner.x, corner.y, root.width, root.height))
        }

        Text {
            width: menuButton.width
            height: menuButton.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "⋯"
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("titleMedium")
        }
    }
}
