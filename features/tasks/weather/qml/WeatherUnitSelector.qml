pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Weather
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// "Units": a two-way °F / °C switch on a sunken track.
Item {
    id: root

    required property WindowTheme theme
    required property WeatherSettingsModel model

    implicitHeight: 40

    Text {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: "Units"
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font: root.theme.textFont("bodyMedium")
        color: root.theme.inkSecondary
    }

    Rectangle {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: options.implicitWidth + 6
        height: 32
        radius: 8
        color: root.theme.surfaceSunken
        border.color: root.theme.divider
        border.width: 1

        Row {
            id: options

            x: 3
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Repeater {
                model: root.model.units

                delegate: Pressable {
                    id: option

                    required property var modelData
                    required property int index

                    objectName: "unitOption" + option.index
                    width: 44
                    height: 26
                    theme: root.theme
                    label: option.modelData.accessibleName
                    borderRadius: 6
                    Accessible.checkable: true
                    Accessible.checked: option.modelData.selected
                    onActivated: root.model.chooseUnit(option.index)

                    Rectangle {
                        width: option.width
                        height: option.height
                        radius: 6
                        color: option.modelData.selected ? root.theme.surface : "transparent"
                        border.color: option.modelData.selected ? root.theme.border : "transparent"
                        border.width: option.modelData.selected ? 1 : 0

                        Behavior on color {
                            enabled: !root.theme.reducedMotion

                            ColorAnimation {
                                duration: 160
                            }
                        }

                        Text {
                            anchors.centerIn: parent
                            text: option.modelData.symbol
                            textFormat: Text.PlainText
                            font: root.theme.textFont("caption", { weight: Font.Bold })
                            color: option.modelData.selected ? root.theme.ink : root.theme.inkMuted
                        }
                    }
                }
            }
        }
    }
}
