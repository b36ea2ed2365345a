import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// One archived item: its leading view, title and subtitle, and restore and delete buttons. What the
// buttons do (and the toast or confirmation around it) is the controller's.
Item {
    id: root

    required property ArchiveItemRowViewModel controller
    required property WindowTheme theme
    property Component leading: null

    implicitHeight: panel.height + 8

    Rectangle {
        id: panel

        objectName: "archiveRowPanel"
        width: root.width
        height: Math.max(content.implicitHeight, 20) + 24
        radius: 12
        color: rowMouse.pressed ? Qt.tint(root.theme.surface, root.theme.pressedOverlay)
                                : rowMouse.containsMouse ? Qt.tint(root.theme.surface, root.theme.hoverOverlay)
                                                         : root.theme.surface

        MouseArea {
            id: rowMouse

            anchors.fill: parent
            hoverEnabled: true
        }

        Row {
            id: content

            x: 16
            width: panel.width - 32
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            // Made in the component's own context, so a page's bound components work here.
            ComponentHost {
                id: leadingLoader

                readonly property bool active: root.leading !== null

                anchors.verticalCenter: parent.verticalCenter
                component: root.leading
            }

            Item {
                width: leadingLoader.active ? 12 : 0
                height: 1
            }

            Column {
                width: Math.max(0, content.width - leadingLoader.width - (leadingLoader.active ? 12 : 0) - restore.width - remove.width)
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    objectName: "archiveRowTitle"
                    width: parent.width
                    text: root.controller.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("bodyMedium")
                    color: root.theme.ink
                }

                Text {
                    objectName: "archiveRowSubtitle"
                    visible: root.controller.subtitle.length > 0
                    width: parent.width
                    text: root.controller.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
            }

            CompactButton {
                id: restore

                objectName: "archiveRowRestore"
                theme: root.theme
                anchors.verticalCenter: parent.verticalCenter
                padding: 8
                accessibilityLabel: root.controller.restoreLabel
                tooltip: root.controller.restoreLabel
                onClicked: root.controller.restore()

                Text {
                    text: root.controller.restoreIcon
                    textFormat: Text.PlainText
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 20
                    color: root.theme.inkSecondary
                }
            }

            CompactButton {
                id: remove

                objectName: "archiveRowDelete"
                theme: root.theme
                anchors.verticalCenter: parent.verticalCenter
                padding: 8
                accessibilityLabel: "Delete"
                tooltip: "Delete"
                onClicked: root.controller.remove()

                Text {
                    text: root.theme.iconText(0xE1BB)
                    textFormat: Text.PlainText
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 20
                    color: root.theme.inkSecondary
                }
            }
        }
    }
}
