pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Settings.Kit
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A field row for a global shortcut: the label as title, the description while the shortcut is
// registered and the warning while it is not, and a drop-down of the presets (each by its key
// symbols, in small bold text) with the current one selected. Picking one reports its index. The
// drop-down is a Tab stop opened by Enter and Space; its menu opens on the current preset, Up and
// Down move, Enter picks, Escape closes, and the keys come back to the drop-down.
SettingsFieldRow {
    id: root

    property string label: ""
    property string description: ""
    property bool active: true
    // The presets' texts ("Ctrl+Shift+Space"), in list order.
    property var presets: []
    property int currentIndex: 0

    signal chosen(int index)

    title: root.label
    subtitle: SettingsKit.hotkeyRowSubtitle(root.description, root.active)

    Rectangle {
        id: box
        objectName: "hotkeyPresetDropdown"
        implicitWidth: Math.max(120, current.implicitWidth + chevron.implicitWidth + 28)
        implicitHeight: 34
        radius: 8
        color: root.theme.surfaceSunken
        border.width: 1
        border.color: root.theme.border
        activeFocusOnTab: true
        Accessible.role: Accessible.ComboBox
        Accessible.name: root.label
        Accessible.description: root.presets[root.currentIndex] ?? ""
        Accessible.onPressAction: menu.open()
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                menu.open()
                event.accepted = true
            }
        }

        FocusRing {
            theme: root.theme
            shown: box.activeFocus
        }

        Text {
            id: current
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: root.presets[root.currentIndex] ?? ""
            textFormat: Text.PlainText
            font: root.theme.textFont("labelSmall", { weight: Font.Bold })
            color: root.theme.ink
        }
        SettingsIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            icon: "expand_more"
            size: 18
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: menu.open()
        }

        Popup {
            id: menu
            objectName: "hotkeyPresetMenu"
            focus: true
            y: box.height + 4
            onOpened: entries.itemAt(Math.max(0, root.currentIndex))?.forceActiveFocus()
            onClosed: box.forceActiveFocus()
            width: box.width
            padding: 4
            background: Rectangle {
                color: root.theme.surfaceRaised
                radius: 8
                border.width: 1
                border.color: root.theme.divider
            }

            Column {
                width: menu.availableWidth

                Repeater {
                    id: entries

                    model: root.presets

                    delegate: Rectangle {
                        id: entry
                        required property string modelData
                        required property int index

                        objectName: "hotkeyPreset" + entry.index
                        width: menu.availableWidth
                        height: 30
                        radius: 6
                        color: entryMouse.containsMouse || entry.activeFocus ? root.theme.hoverOverlay : "transparent"
                        Accessible.role: Accessible.MenuItem
                        Accessible.name: entry.modelData
                        Accessible.checkable: true
                        Accessible.checked: entry.index === root.currentIndex
                        Accessible.onPressAction: entry.pick()
                        Keys.onPressed: event => {
                            if (FocusSteps.presses(event.key, event.modifiers)) {
                                entry.pick()
                                event.accepted = true
                            } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                                const next = entry.index + (event.key === Qt.Key_Down ? 1 : -1)
                                entries.itemAt((next + entries.count) % entries.count).forceActiveFocus()
                                event.accepted = true
                            }
                        }

                        function pick() {
                            menu.close();
                            root.chosen(entry.index);
                        }

                        Text {
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData
                            textFormat: Text.PlainText
                            font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                            color: entry.index === root.currentIndex ? root.theme.accent : root.theme.ink
                        }
                        MouseArea {
                            id: entryMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: entry.pick()
                        }
                    }
                }
            }
        }
    }
}
