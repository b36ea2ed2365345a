pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// The brand-new account's start choices in place of "Add task": each a card with its title and
// description; choosing one hands its name back.
Column {
    id: root

    required property WindowTheme theme
    required property var choices

    signal chosen(string name)

    spacing: 8

    Repeater {
        model: root.choices
        Rectangle {
            id: card
            required property var modelData
            objectName: "startChoice_" + card.modelData.name
            width: root.width
            height: texts.implicitHeight + 20
            radius: 10
            color: area.containsMouse ? root.theme.accentTint : root.theme.surfaceRaised
            border.width: 1
            border.color: root.theme.border
            Accessible.role: Accessible.Button
            Accessible.name: card.modelData.title
            Column {
                id: texts
                x: 14
                y: 10
                width: parent.width - 28
                spacing: 2
                Text {
                    width: parent.width
                    text: card.modelData.title
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("panelTitle")
                }
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: card.modelData.description
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("caption")
                }
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.chosen(card.modelData.name)
            }
        }
    }
}
