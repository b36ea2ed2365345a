pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Ui.Theme

// "Add Google account": full access or read-only. Dismissing it connects nothing.
Popup {
    id: root

    required property WindowTheme theme

    signal chosen(bool readOnly)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(360, (parent ? parent.width : 360) - 32)
    modal: true
    focus: true
    padding: 20
    background: Rectangle {
        radius: 14
        color: root.theme.surfaceRaised
        border.width: 1
        border.color: root.theme.border
    }

    Column {
        width: root.availableWidth
        spacing: 12

        Text {
            text: "Add Google account"
            textFormat: Text.PlainText
            font: root.theme.textFont("dialogTitle")
            color: root.theme.ink
        }
        Text {
            width: root.availableWidth
            text: "Choose the level of access for this account."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: root.theme.textFont("bodyMedium")
            color: root.theme.inkSecondary
        }
        Repeater {
            model: [
                { title: "Full access", subtitle: "View and modify events", readOnly: false, icon: "edit_calendar" },
                { title: "Read-only", subtitle: "View events only, no modifications", readOnly: true, icon: "visibility" }
            ]
            delegate: Rectangle {
                id: tile
                required property var modelData
                objectName: tile.modelData.readOnly ? "readOnlyAccess" : "fullAccess"
                width: root.availableWidth
                height: 56
                radius: 10
                color: tileMouse.containsMouse ? root.theme.hoverOverlay : "transparent"
                border.width: 1
                border.color: root.theme.border
                Accessible.role: Accessible.Button
                Accessible.name: tile.modelData.title

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 14
                    spacing: 2
                    Text {
                        text: tile.modelData.title
                        textFormat: Text.PlainText
                        font: root.theme.textFont("rowTitle", { weight: Font.Medium })
                        color: root.theme.ink
                    }
                    Text {
                        text: tile.modelData.subtitle
                        textFormat: Text.PlainText
                        font: root.theme.textFont("caption")
                        color: root.theme.inkSecondary
                    }
                }
                MouseArea {
                    id: tileMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        root.close()
                        root.chosen(tile.modelData.readOnly)
                    }
                }
            }
        }
    }
}
