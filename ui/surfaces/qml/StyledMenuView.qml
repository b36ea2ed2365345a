pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Surfaces
import Quellory.Ui.Theme

// The styled popup menu's content: one row per entry, as wide as the longest label needs (at least
// 160); a disabled entry is dimmed and takes no click. A click, Enter or Space on the focused entry
// closes the overlay with the entry's value.
Item {
    id: menu

    required property OverlayStack stack
    required property WindowTheme theme
    property int overlayId: 0
    property var content: ({})

    implicitWidth: (menu.content.entries ?? []).reduce(
        (widest, entry) => Math.max(widest, Math.ceil(metrics.advanceWidth(entry.label)) + 32), 160)
    implicitHeight: rows.implicitHeight

    // The first entry that can be chosen: it has the keys when the menu opens, and Up and Down
    // move between the entries.
    readonly property int firstEnabled: {
        const entries = menu.content.entries ?? []
        for (let i = 0; i < entries.length; ++i) {
            if (entries[i].enabled)
                return i
        }
        return -1
    }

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
                enabled: entry.modelData.enabled
                focus: entry.index === menu.firstEnabled
                activeFocusOnTab: entry.modelData.enabled
                Accessible.role: Accessible.MenuItem
                Accessible.name: modelData.label
                Accessible.onPressAction: menu.stack.closeWithValue(menu.overlayId, entry.modelData.value)
                Keys.onPressed: event => {
                    if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
                        return
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        menu.stack.closeWithValue(menu.overlayId, entry.modelData.value)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                        const next = entry.nextItemInFocusChain(event.key === Qt.Key_Down)
                        if (next && next.parent === entry.parent)
                            next.forceActiveFocus(Qt.TabFocusReason)
                        event.accepted = true
                    }
                }

                // The keyboard focus mark.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    visible: entry.activeFocus
                    radius: 6
                    color: "transparent"
                    border.width: 2
                    border.color: menu.theme.accent
                }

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
