pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.DaySections
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The one-time offer under today's note card: "Write again tomorrow?" with the reminder's time,
// "Remind me" and "Not now". Its first showing is recorded.
Item {
    id: root

    required property TodayNoteCardModel card
    required property WindowTheme theme

    objectName: "reminderOfferPanel"
    implicitHeight: content.height + 16

    Component.onCompleted: root.card.offerDisplayed()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.theme.accentTint
    }

    Column {
        id: content

        x: 14
        y: 8
        width: root.width - 28
        spacing: 2

        Text {
            width: parent.width
            text: root.card.offerTitle
            textFormat: Text.PlainText
            font: root.theme.textFont("labelLarge", { weight: Font.Bold })
            color: root.theme.ink
        }
        Text {
            objectName: "reminderOfferText"
            width: parent.width
            text: root.card.offerText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: root.theme.textFont("bodySmall")
            color: root.theme.inkSecondary
        }
        Row {
            spacing: 4

            Repeater {
                model: [
                    { name: "Remind me", accent: true },
                    { name: "Not now", accent: false }
                ]

                delegate: Pressable {
                    id: button

                    required property var modelData

                    objectName: "reminderOffer_" + button.modelData.name
                    theme: root.theme
                    label: button.modelData.name
                    minSize: root.theme.rowHeight
                    borderRadius: 6
                    hoverColor: root.theme.hoverOverlay
                    width: buttonText.implicitWidth + 16
                    height: root.theme.rowHeight
                    onActivated: button.modelData.accent ? root.card.acceptOffer() : root.card.declineOffer()

                    Text {
                        id: buttonText

                        x: 8
                        height: button.height
                        verticalAlignment: Text.AlignVCenter
                        text: button.modelData.name
                        textFormat: Text.PlainText
                        font: root.theme.textFont("caption",
                                                  { weight: button.modelData.accent ? Font.Bold : Font.Medium })
                        color: button.modelData.accent ? root.theme.accent : root.theme.inkMuted
                    }
                }
            }
        }
    }
}
