pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// A list's sort button: the sort glyph (with a dot while the order is not the default one, and for
// some menus a label), opening a menu of the orders in groups under it. Choosing an item, even the
// current one, closes the menu and reports it.
Pressable {
    id: root

    // "notes", "goals", "tags", "organizations" or "people".
    property string menuName
    property string current
    readonly property bool active: LayoutRules.sortMenuActive(root.menuName, root.current)
    readonly property string labelText: LayoutRules.sortMenuLabel(root.menuName, root.current)
    readonly property color tone: root.active ? root.theme.ink : root.theme.inkSecondary
    readonly property alias menuOpen: popup.opened
    // Rebuilt at each opening.
    property var sortMenu: ({})

    signal selected(string option)

    tooltip: LayoutRules.sortMenuTooltip(root.menuName)
    label: root.tooltip
    borderRadius: 8
    onActivated: {
        root.sortMenu = LayoutRules.sortMenu(root.menuName);
        popup.open();
    }

    Row {
        leftPadding: root.labelText.length > 0 ? 12 : 8
        rightPadding: leftPadding
        topPadding: root.labelText.length > 0 ? 6 : 8
        bottomPadding: topPadding
        spacing: 0

        Item {
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter

            Text {
                objectName: "sortGlyph"
                text: ControlIcons.icon(0xE5D2)
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 18
                color: root.tone
            }
            Rectangle {
                objectName: "sortActiveDot"
                visible: root.active
                x: 18 - 4
                y: -2
                width: 6
                height: 6
                radius: 3
                color: root.theme.ink
            }
        }
        Text {
            objectName: "sortLabel"
            visible: root.labelText.length > 0
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 6
            rightPadding: 2
            text: root.labelText
            textFormat: Text.PlainText
            lineHeight: 1.33
            color: root.tone
            font: root.theme.textFont("labelMedium", { weight: root.active ? Font.Bold : Font.Medium })
        }
        Text {
            visible: root.labelText.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.icon(0xE353)
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.tone
        }
    }

    ToolTip.visible: root.hovered && !popup.opened && root.tooltip !== ""
    ToolTip.text: root.tooltip

    Popup {
        id: popup

        objectName: "sortMenu"
        y: root.height + 4
        padding: 0
        topPadding: 8
        bottomPadding: 8
        background: Rectangle {
            radius: 12
            color: root.theme.surface
        }

        Column {
            Repeater {
                model: root.sortMenu.groups ?? []

                delegate: Column {
                    id: group

                    required property var modelData
                    required property int index

                    Item {
                        visible: group.index > 0
                        width: 260
                        height: 16

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            color: root.theme.divider
                        }
                    }
                    Repeater {
                        model: group.modelData

                        delegate: Item {
                            id: item

                            required property var modelData
                            readonly property bool selected: item.modelData.key === root.current

                            objectName: "sortOption_" + item.modelData.key
                            width: 260
                            height: 48
                            Accessible.role: Accessible.MenuItem
                            Accessible.name: item.modelData.label
                            Accessible.description: item.modelData.description

                            Rectangle {
                                x: 8
                                width: parent.width - 16
                                height: parent.height - 8
                                anchors.verticalCenter: parent.verticalCenter
                                radius: 8
                                color: item.selected ? root.theme.surfaceSunken : "transparent"
                                border.width: item.selected ? 1 : 0
                                border.color: root.theme.border

                                Text {
                                    id: optionGlyph

                                    x: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: ControlIcons.icon(item.modelData.glyph)
                                    textFormat: Text.PlainText
                                    font.family: ControlIcons.family
                                    font.pixelSize: 20
                                    color: root.theme.inkSecondary
                                }
                                Column {
                                    x: optionGlyph.x + optionGlyph.width + 12
                                    anchors.verticalCenter: parent.verticalCenter

                                    Text {
                                        text: item.modelData.label
                                        textFormat: Text.PlainText
                                        color: root.theme.ink
                                        font: root.theme.textFont("bodyMedium", { weight: item.selected ? Font.Bold : Font.Normal, letterSpacing: 0.25 })
                                    }
                                    Text {
                                        visible: root.sortMenu.hasDescriptions === true
                                        text: item.modelData.description
                                        textFormat: Text.PlainText
                                        color: root.theme.inkSecondary
                                        font: root.theme.textFont("micro")
                                    }
                                }
                                Text {
                                    objectName: "sortOptionCheck"
                                    visible: item.selected
                                    anchors.right: parent.right
                                    anchors.rightMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: ControlIcons.icon(0xE156)
                                    textFormat: Text.PlainText
                                    font.family: ControlIcons.family
                                    font.pixelSize: 18
                                    color: root.theme.ink
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: {
                                    popup.close();
                                    root.selected(item.modelData.key);
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
