pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Surfaces
import Quellory.Ui.Theme

// The styled popup menu's content: one row per entry, as wide as the longest label needs (at least
// 160); a disabled entry is dimmed and takes no click. A click closes the overlay with the entry's value.
Item {
    id: menu

    required property OverlayStack stack
    required property WindowTheme theme
    property int overlayId: 0
    property var content: ({})

    implicitWidth: (menu.content.entries ?? []).reduce(
        (widest, entry) => Math.max(widest, Math.ceil(metrics.advanceWidth(entry.label)) + 32), 160)
    implicitHeight: rows.implicitHeight

    FontMetrics {
        id: metrics

        font: menu.theme.textFont("rowTitle")
    }

    Column {
        id: rows

        width: menu.width
        topPadding: 8
        bottomPadding: 8

        Repeater {
            model: menu.content.entries ?? []

            delegate: Rectangle {
                id: entry

                required property var modelData
                required property int index

                objectName: "styledMenuEntry_" + index
                width: rows.width
                height: 40
                color: mouse.containsMouse && modelData.enabled ? menu.theme.hoverOverlay : "transparent"
                opacity: modelData.enabled ? 1 : 0.4
                Accessible.role: Accessible.MenuItem
                Accessible.name: modelData.label

                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.label
                    textFormat: Text.PlainText
                    font: menu.theme.textFont("rowTitle")
                    color: menu.theme.ink
                }

                MouseArea {
                    id: mouse

                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: entry.modelData.enabled
                    onClicked: menu.stack.closeWithValue(menu.overlayId, entry.modelData.value)
                }
            }
        }
    }
}
