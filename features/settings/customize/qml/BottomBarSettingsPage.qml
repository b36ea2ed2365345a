pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Customize
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// "Customize bottom bar": the pinned tabs (drag to reorder, remove), the padded ones (pin), then the
// available destinations (tap to add).
CustomizePage {
    id: root

    required property BottomBarSettingsModel model

    title: "Customize bottom bar"
    description: "Pick 2-5 shortcuts for the bottom bar. Drag to reorder. Everything else stays reachable from the drawer."
    onBackRequested: root.model.back()
    onResetRequested: root.model.requestReset()

    CustomizeGroupHeader {
        width: parent ? parent.width : 0
        theme: root.theme
        title: "IN THE BAR"
        trailing: root.model.pinnedText
        first: true
    }

    Item {
        id: pinnedList

        readonly property real rowHeight: 76

        objectName: "pinnedTabs"
        width: parent ? parent.width : 0
        height: root.model.pinned.length * pinnedList.rowHeight

        Repeater {
            model: root.model.pinned
            delegate: CustomizeItemRow {
                id: pinnedRow

                required property var modelData
                required property int index
                property bool dragging: false

                objectName: "pinnedTab_" + pinnedRow.modelData.destination
                width: pinnedList.width
                height: pinnedList.rowHeight
                y: pinnedRow.index * pinnedList.rowHeight
                z: pinnedRow.dragging ? 1 : 0
                opacity: pinnedRow.dragging ? 0.9 : 1
                theme: root.theme
                icon: pinnedRow.modelData.icon
                title: pinnedRow.modelData.label
                subtitle: pinnedRow.modelData.description
                active: pinnedRow.modelData.active
                leading: Component {
                    Text {
                        objectName: "dragHandle"
                        text: String.fromCodePoint(0xE945)
                        textFormat: Text.PlainText
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 22
                        color: root.theme.inkMuted
                        Accessible.name: "Reorder this tab"

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.OpenHandCursor
                            drag.target: pinnedRow
                            drag.axis: Drag.YAxis
                            onPressed: pinnedRow.dragging = true
                            onReleased: {
                                pinnedRow.dragging = false;
                                root.model.drop(pinnedRow.index, pinnedRow.y + pinnedList.rowHeight / 2, pinnedList.rowHeight);
                                // Back in its slot until the new order arrives (or for good when nothing moved).
                                pinnedRow.y = Qt.binding(() => pinnedRow.index * pinnedList.rowHeight);
                            }
                        }
                    }
                }
                trailing: Component {
                    CompactButton {
                        objectName: "removeTab"
                        theme: root.theme
                        padding: 6
                        opacity: pinnedRow.modelData.enabled ? 1 : 0.4
                        accessibilityLabel: pinnedRow.modelData.tooltip
                        tooltip: pinnedRow.modelData.tooltip
                        onClicked: if (pinnedRow.modelData.enabled) root.model.toggle(pinnedRow.modelData.destination)

                        Text {
                            text: root.theme.iconText(0xE518)
                            textFormat: Text.PlainText
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 20
                            color: root.theme.inkSecondary
                        }
                    }
                }
            }
        }
    }

    Repeater {
        model: root.model.padded
        delegate: CustomizeItemRow {
            id: paddedRow

            required property var modelData

            objectName: "paddedTab_" + paddedRow.modelData.destination
            width: parent ? parent.width : 0
            theme: root.theme
            icon: paddedRow.modelData.icon
            title: paddedRow.modelData.label
            subtitle: paddedRow.modelData.description
            active: false
            leading: Component {
                Item {
                    width: root.theme.windowWidth < 600 ? 44 : 28
                    height: 1
                }
            }
            trailing: Component {
                CompactButton {
                    objectName: "pinTab"
                    theme: root.theme
                    padding: 6
                    opacity: paddedRow.modelData.enabled ? 1 : 0.4
                    accessibilityLabel: paddedRow.modelData.tooltip
                    tooltip: paddedRow.modelData.tooltip
                    onClicked: if (paddedRow.modelData.enabled) root.model.toggle(paddedRow.modelData.destination)

                    Text {
                        text: String.fromCodePoint(0xE148)
                        textFormat: Text.PlainText
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 20
                        color: root.theme.inkSecondary
                    }
                }
            }
        }
    }

    CustomizeGroupHeader {
        objectName: "availableHeader"
        visible: root.model.available.length > 0
        width: parent ? parent.width : 0
        height: visible ? implicitHeight : 0
        theme: root.theme
        title: "AVAILABLE"
    }

    Repeater {
        model: root.model.available
        delegate: CustomizeItemRow {
            id: availableRow

            required property var modelData

            objectName: "availableTab_" + availableRow.modelData.destination
            width: parent ? parent.width : 0
            theme: root.theme
            icon: availableRow.modelData.icon
            title: availableRow.modelData.label
            subtitle: availableRow.modelData.description
            active: availableRow.modelData.active
            tappable: availableRow.modelData.enabled
            onTapped: root.model.toggle(availableRow.modelData.destination)
            leading: Component {
                Item {
                    width: root.theme.windowWidth < 600 ? 44 : 28
                    height: 1
                }
            }
            trailing: Component {
                Text {
                    text: String.fromCodePoint(0xE148)
                    textFormat: Text.PlainText
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 20
                    color: root.theme.inkMuted
                }
            }
        }
    }
}
