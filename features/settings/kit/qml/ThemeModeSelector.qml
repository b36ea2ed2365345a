pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// Three segments side by side, "System", "Light", "Dark", each an icon and a label; the current
// one is filled, outlined and bold, and the change animates over 160 ms. A tap reports its mode
// even when it is the current one.
Rectangle {
    id: root

    required property WindowTheme theme
    // "system", "light" or "dark".
    property string mode: "system"
    readonly property var segments: [
        { mode: "system", label: "System", icon: "desktop_windows" },
        { mode: "light", label: "Light", icon: "wb_sunny" },
        { mode: "dark", label: "Dark", icon: "dark_mode" }
    ]

    signal chosen(string mode)

    implicitWidth: 300
    implicitHeight: 36
    radius: 10
    color: root.theme.surfaceSunken

    Row {
        anchors.fill: parent
        anchors.margins: 3

        Repeater {
            model: root.segments

            delegate: Rectangle {
                id: segment
                required property var modelData
                readonly property bool current: segment.modelData.mode === root.mode

                objectName: "themeSegment_" + segment.modelData.mode
                width: (root.width - 6) / 3
                height: root.height - 6
                radius: 8
                color: segment.current ? root.theme.surface : "transparent"
                border.width: segment.current ? 1 : 0
                border.color: root.theme.border
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: segment.modelData.label
                Accessible.checkable: true
                Accessible.checked: segment.current
                Accessible.onPressAction: root.chosen(segment.modelData.mode)
                Keys.onPressed: event => {
                    if (FocusSteps.presses(event.key, event.modifiers)) {
                        root.chosen(segment.modelData.mode)
                        event.accepted = true
                    }
                }

                Behavior on color { ColorAnimation { duration: 160 } }

                Row {
                    anchors.centerIn: parent
                    spacing: 6

                    SettingsIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        theme: root.theme
                        icon: segment.modelData.icon
                        size: 16
                        color: segment.current ? root.theme.ink : root.theme.inkSecondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: segment.modelData.label
                        textFormat: Text.PlainText
                        font: root.theme.textFont("labelMedium", { weight: segment.current ? Font.Bold : Font.Medium })
                        color: segment.current ? root.theme.ink : root.theme.inkSecondary
                    }
                }
                FocusRing {
                    theme: root.theme
                    shown: segment.activeFocus
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.chosen(segment.modelData.mode)
                }
            }
        }
    }
}
