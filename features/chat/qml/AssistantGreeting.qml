pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Chat
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The panel before the first message: the greeting, what the assistant can do, four quick actions
// and up to three suggestions for where the user is. Each sends its text as the user's message.
Flickable {
    id: root

    required property WindowTheme theme
    required property AssistantPanelModel panel

    contentHeight: column.height + 48
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    FocusInView { flickable: root }

    Column {
        id: column

        x: 20
        y: 24
        width: root.width - 40
        spacing: 0

        Text {
            objectName: "assistantSalutation"
            width: parent.width
            text: root.panel.salutation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: root.theme.textFont("heroTitle", { weight: Font.Bold })
            color: root.theme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 8 }
        Text {
            width: parent.width
            text: "I can read and change your tasks, notes, calendar and people."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.5
            font: root.theme.textFont("bodyMedium")
            color: root.theme.inkSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 24 }
        Flow {
            width: parent.width
            spacing: 8

            Repeater {
                model: root.panel.quickActions

                delegate: StarterSuggestionTile {
                    required property var modelData

                    objectName: "quickActionTile"
                    theme: root.theme
                    label: modelData.label
                    glyph: modelData.glyph
                    onTapped: root.panel.send(modelData.prompt)
                }
            }
        }
        Item { width: 1; height: 24 }
        Repeater {
            model: root.panel.suggestions

            delegate: StaggeredEntrance {
                id: entrance

                required property string modelData
                required property int index

                width: column.width
                height: suggestionRow.height
                theme: root.theme

                Rectangle {
                    id: suggestionRow

                    objectName: "starterSuggestionRow"
                    width: entrance.width
                    height: Math.max(44, suggestionText.implicitHeight + 16)
                    radius: 12
                    color: rowMouse.containsMouse ? root.theme.surfaceSunken : "transparent"
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: entrance.modelData
                    Accessible.onPressAction: root.panel.send(entrance.modelData)
                    Keys.onPressed: event => {
                        if (FocusSteps.presses(event.key, event.modifiers)) {
                            root.panel.send(entrance.modelData)
                            event.accepted = true
                        }
                    }

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: root.theme.divider
                    }
                    Text {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.panel.glyph(entrance.index === 0 && root.panel.suggestions.length > 2 ? "schedule" : "chat_bubble")
                        textFormat: Text.PlainText
                        font.family: ControlIcons.family
                        font.pixelSize: 16
                        color: root.theme.inkMuted
                    }
                    Text {
                        id: suggestionText

                        x: 40
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 52
                        text: entrance.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: root.theme.textFont("bodyMedium")
                        color: root.theme.ink
                    }
                    FocusRing {
                        theme: root.theme
                        shown: suggestionRow.activeFocus
                        radius: 12
                    }
                    MouseArea {
                        id: rowMouse

                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.panel.send(entrance.modelData)
                    }
                }
            }
        }
    }
}
