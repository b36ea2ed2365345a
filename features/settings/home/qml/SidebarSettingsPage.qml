pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Home
import Quellory.Settings.Kit
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// "Customize sidebar": a back control and the title, the description, then each group's header and
// a card with one switch row per item, and the reset at the end.
PageScaffold {
    id: root

    scrollView: list

    required property SidebarSettingsModel model

    color: root.theme.background

    Flickable {
        id: list

        objectName: "sidebarSettingsList"
        x: Math.max(0, (root.width - width) / 2)
        width: Math.min(root.width, SettingsKit.columnMaxWidth())
        height: root.height
        contentWidth: width
        contentHeight: page.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: page

            width: list.width
            bottomPadding: 80

            Item {
                width: page.width
                height: 64

                CompactButton {
                    objectName: "sidebarSettingsBack"
                    theme: root.theme
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 9
                    accessibilityLabel: "Back"
                    onClicked: root.model.back()

                    SettingsIcon { theme: root.theme; icon: "arrow_back"; size: 18 }
                }
                Text {
                    x: 56
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Customize sidebar"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("titleLarge")
                    color: root.theme.ink
                }
            }
            Text {
                x: 20
                width: page.width - 40
                text: root.model.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: root.theme.textFont("caption")
                color: root.theme.inkSecondary
            }

            Repeater {
                model: root.model.groups

                delegate: Column {
                    id: group
                    required property var modelData

                    x: 20
                    width: page.width - 40
                    topPadding: group.modelData.first ? 12 : 24
                    spacing: 8

                    Column {
                        width: group.width
                        spacing: 2

                        Text {
                            text: group.modelData.title
                            textFormat: Text.PlainText
                            font: root.theme.textFont("sectionCaps", { weight: Font.Bold })
                            color: root.theme.inkSecondary
                        }
                        Text {
                            text: group.modelData.subtitle
                            textFormat: Text.PlainText
                            font: root.theme.textFont("caption")
                            color: root.theme.inkTertiary
                        }
                    }
                    SettingsSection {
                        width: group.width
                        theme: root.theme

                        Repeater {
                            model: group.modelData.rows

                            delegate: Item {
                                id: itemRow
                                required property var modelData

                                objectName: "sidebarItemRow_" + itemRow.modelData.item
                                width: parent ? parent.width : 0
                                height: Math.max(48, text.implicitHeight + 16)
                                Accessible.role: Accessible.CheckBox
                                Accessible.name: itemRow.modelData.label
                                Accessible.checked: itemRow.modelData.visible

                                SettingsTitleBlock {
                                    id: text
                                    anchors.left: parent.left
                                    anchors.right: track.left
                                    anchors.rightMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    theme: root.theme
                                    title: itemRow.modelData.label
                                    subtitle: itemRow.modelData.description
                                }
                                SettingsSwitchTrack {
                                    id: track
                                    objectName: "sidebarItemSwitch_" + itemRow.modelData.item
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    theme: root.theme
                                    on: itemRow.modelData.visible
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: root.model.toggle(itemRow.modelData.item)
                                }
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 24 }
            SettingsSection {
                x: 20
                width: page.width - 40
                theme: root.theme

                SettingsActionRow {
                    objectName: "sidebarSettingsReset"
                    theme: root.theme
                    icon: "replay"
                    label: "Reset to defaults"
                    destructive: true
                    onTapped: root.model.reset()
                }
            }
        }
    }
}
