pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "ConnectionsSettingsSheet": which kinds of items and which links the map
// shows. Every change applies at once. The host gives `content`, whose "settings" is the
// ConnectionsSettingsModel; the frame shows the title.
Item {
    id: surface

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property ConnectionsSettingsModel settings: surface.content ? surface.content.settings as ConnectionsSettingsModel : null

    objectName: "connectionsSettings"
    implicitWidth: 420
    implicitHeight: body.implicitHeight
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    Column {
        id: body

        visible: surface.settings !== null && surface.theme !== null
        x: 20
        width: surface.width - 40
        spacing: 4
        bottomPadding: 16

        Text {
            width: body.width
            wrapMode: Text.Wrap
            bottomPadding: 8
            text: "Choose what appears without changing your saved connections."
            textFormat: Text.PlainText
            color: surface.theme ? surface.theme.inkSecondary : "transparent"
            font: surface.theme ? surface.theme.textFont("bodySmall") : Qt.font({})
        }

        Row {
            width: body.width
            spacing: 4

            Text {
                width: body.width - showAll.width - hideAll.width - 8
                height: 44
                verticalAlignment: Text.AlignVCenter
                text: "Item types"
                textFormat: Text.PlainText
                color: surface.theme ? surface.theme.ink : "transparent"
                font: surface.theme ? surface.theme.textFont("labelLarge") : Qt.font({})
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            SettingsTextButton {
                id: showAll

                objectName: "settingsShowAll"
                theme: surface.theme
                text: "Show all"
                onActivated: surface.settings.showAll()
            }
            SettingsTextButton {
                id: hideAll

                objectName: "settingsHideAll"
                theme: surface.theme
                text: "Hide all"
                onActivated: surface.settings.hideAll()
            }
        }

        Repeater {
            model: surface.settings ? surface.settings.kinds : []

            delegate: Pressable {
                id: kindRow

                required property var modelData

                objectName: "settingsKind:" + kindRow.modelData.kind
                theme: surface.theme
                width: body.width
                height: 44
                borderRadius: 8
                hoverColor: surface.theme.surfaceSunken
                label: kindRow.modelData.label
                Accessible.role: Accessible.CheckBox
                Accessible.checkable: true
                Accessible.checked: kindRow.modelData.checked
                Accessible.onToggleAction: surface.settings.toggleKind(kindRow.modelData.kind)
                onActivated: surface.settings.toggleKind(kindRow.modelData.kind)

                Item {
                    width: kindRow.width
                    height: kindRow.height

                    KindDot {
                        x: 2
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        color: kindRow.modelData.color
                        ring: surface.theme.ink
                        icon: surface.theme.iconText(kindRow.modelData.icon)
                        iconFamily: surface.theme.iconFontFamily
                        iconSize: 10
                    }
                    Text {
                        x: 32
                        anchors.verticalCenter: parent.verticalCenter
                        text: kindRow.modelData.label
                        textFormat: Text.PlainText
                        color: surface.theme.ink
                        font: surface.theme.textFont("bodyMedium")
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        radius: 4
                        color: kindRow.modelData.checked ? surface.theme.accent : "transparent"
                        border.width: kindRow.modelData.checked ? 0 : 1.5
                        border.color: surface.theme.inkTertiary

                        Text {
                            anchors.centerIn: parent
                            visible: kindRow.modelData.checked
                            text: surface.theme.iconText(0xE156)
                            textFormat: Text.PlainText
                            font.family: surface.theme.iconFontFamily
                            font.pixelSize: 14
                            color: "white"
                        }
                    }
                }
            }
        }

        Rectangle {
            width: body.width
            height: 1
            color: surface.theme ? surface.theme.divider : "transparent"
        }

        Repeater {
            model: !surface.settings || !surface.theme ? [] : [{ name: "settingsOnlyConnected", title: "Only connected items", subtitle: "Hide items with no visible links",
                      on: surface.settings.onlyConnected },
                    { name: "settingsShowWeak", title: "Show weaker connections", subtitle: "Adds lower-confidence established links",
                      on: surface.settings.showWeak }]

            delegate: Pressable {
                id: switchRow

                required property var modelData
                required property int index

                objectName: switchRow.modelData.name
                theme: surface.theme
                width: body.width
                height: Math.max(52, switchTexts.implicitHeight + 16)
                borderRadius: 8
                hoverColor: surface.theme.surfaceSunken
                label: switchRow.modelData.title
                Accessible.role: Accessible.CheckBox
                Accessible.description: switchRow.modelData.subtitle
                Accessible.checkable: true
                Accessible.checked: switchRow.modelData.on
                Accessible.onToggleAction: switchRow.flip()
                onActivated: switchRow.flip()

                function flip() {
                    if (switchRow.index === 0)
                        surface.settings.toggleOnlyConnected();
                    else
                        surface.settings.toggleShowWeak();
                }

                Item {
                    width: switchRow.width
                    height: switchRow.height

                    Column {
                        id: switchTexts

                        x: 4
                        width: switchRow.width - 64
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2

                        Text {
                            text: switchRow.modelData.title
                            textFormat: Text.PlainText
                            color: surface.theme.ink
                            font: surface.theme.textFont("bodyMedium")
                        }
                        Text {
                            width: switchTexts.width
                            wrapMode: Text.Wrap
                            text: switchRow.modelData.subtitle
                            textFormat: Text.PlainText
                            color: surface.theme.inkTertiary
                            font: surface.theme.textFont("caption")
                        }
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 24
                        radius: 12
                        color: switchRow.modelData.on ? surface.theme.accent : surface.theme.surfaceSunken
                        border.color: surface.theme.border

                        Rectangle {
                            x: switchRow.modelData.on ? parent.width - width - 3 : 3
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            radius: 9
                            color: "white"
                        }
                    }
                }
            }
        }

        Item {
            width: body.width
            height: 52

            SettingsTextButton {
                objectName: "settingsReset"
                theme: surface.theme
                anchors.verticalCenter: parent.verticalCenter
                text: "Reset filters"
                onActivated: surface.settings.reset()
            }
            ThemedButton {
                objectName: "settingsDone"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: Math.max(44, implicitHeight)
                theme: surface.theme
                kind: "filled"
                text: "Done"
                onClicked: surface.settings.done()
            }
        }
    }

    component SettingsTextButton: Pressable {
        id: textButton

        property string text

        width: Math.max(44, buttonText.implicitWidth + 16)
        height: 44
        borderRadius: 8
        hoverColor: textButton.theme ? textButton.theme.surfaceSunken : "transparent"
        label: textButton.text

        Text {
            id: buttonText

            text: textButton.text
            textFormat: Text.PlainText
            color: textButton.theme ? textButton.theme.accent : "transparent"
            font: textButton.theme ? textButton.theme.textFont("labelLarge") : Qt.font({})
        }
    }
}
