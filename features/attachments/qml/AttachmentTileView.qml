import QtQuick
import Quellory.Attachments
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One attached file: the thumbnail (an image) or the kind's glyph, the name and size, and in an
// editable list the menu button. The whole card opens the file, by a tap or by Enter or Space.
Rectangle {
    id: tile

    required property var row
    required property WindowTheme theme
    required property AttachmentsPanelModel model

    objectName: "attachmentTile_" + tile.row.name
    height: 56
    radius: 8
    color: open.containsMouse ? tile.theme.hoverOverlay : "transparent"
    border.width: 1
    border.color: tile.theme.border

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: tile.row.name
    Accessible.onPressAction: tile.model.open(tile.row.id)

    Keys.onPressed: event => {
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        if (plain && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            tile.model.open(tile.row.id)
            event.accepted = true
        }
    }

    Rectangle {
        objectName: "attachmentFocusRing"
        anchors.fill: parent
        visible: tile.activeFocus
        radius: tile.radius
        color: "transparent"
        border.width: 2
        border.color: tile.theme.accent
    }

    MouseArea {
        id: open

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.model.open(tile.row.id)
    }

    Row {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        width: parent.width - 16

        Item {
            width: 40
            height: 40

            AuthImageView {
                id: thumbnail

                objectName: "attachmentThumbnail"
                anchors.fill: parent
                visible: tile.row.isImage && status !== "failed"
                crop: true
                radius: 8
                loader: tile.row.isImage ? tile.model.imageLoader : null
                source: tile.row.isImage ? tile.row.url : ""
                onFailed: error => tile.model.thumbnailFailed(tile.row.url, error)
            }
            Rectangle {
                anchors.fill: parent
                visible: !thumbnail.visible
                radius: 8
                color: Qt.alpha(tile.row.color, 0.1)

                Text {
                    anchors.centerIn: parent
                    text: tile.row.icon
                    textFormat: Text.PlainText
                    font.family: tile.theme.iconFontFamily
                    font.pixelSize: 20
                    color: tile.row.color
                }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 40 - 10 - (menu.visible ? menu.width + 10 : 0)
            spacing: 2

            Text {
                objectName: "attachmentName"
                width: parent.width
                text: tile.row.name
                textFormat: Text.PlainText
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: tile.theme.ink
                font: tile.theme.textFont("bodySmall", { weight: Font.Medium })
            }
            Text {
                text: tile.row.size
                textFormat: Text.PlainText
                color: tile.theme.inkTertiary
                font: tile.theme.textFont("caption")
            }
        }

        Pressable {
            id: menu

            objectName: "attachmentMenuButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.model.editable
            theme: tile.theme
            label: "More actions"
            borderRadius: 8
            minSize: 36
            hoverColor: tile.theme.hoverOverlay
            onActivated: {
                const corner = menu.mapToItem(null, 0, menu.height)
                tile.model.openMenu(tile.row.id, Qt.rect(corner.x, corner.y, menu.width, 0))
            }

            Text {
                text: tile.theme.iconText(0xE404)
                textFormat: Text.PlainText
                font.family: tile.theme.iconFontFamily
                font.pixelSize: 20
                color: tile.theme.inkSecondary
            }
        }
    }
}
