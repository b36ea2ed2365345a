pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// "Helpful" and "not helpful" under a memory; the current rating is filled. "Not helpful" reports
// its own place, for the menu that asks why.
Row {
    id: feedback

    required property WindowTheme theme
    // "positive", "negative" or empty.
    required property string feedback
    required property string helpfulLabel
    required property string notHelpfulLabel

    signal helpful()
    signal notHelpful(real x, real y, real width, real height)

    spacing: 2

    Repeater {
        model: [
            { name: "helpful", glyph: 0xE8DC, value: "positive" },
            { name: "notHelpful", glyph: 0xE8DB, value: "negative" }
        ]

        delegate: Pressable {
            id: rateButton

            required property var modelData
            readonly property bool selected: feedback.feedback === rateButton.modelData.value

            objectName: "memory_" + rateButton.modelData.name
            width: 44
            height: 44
            theme: feedback.theme
            borderRadius: 8
            label: rateButton.modelData.name === "helpful" ? feedback.helpfulLabel : feedback.notHelpfulLabel
            Accessible.checkable: true
            Accessible.checked: rateButton.selected
            onActivated: {
                if (rateButton.modelData.name === "helpful") {
                    feedback.helpful()
                } else {
                    const at = feedback.mapToItem(null, 0, 0)
                    feedback.notHelpful(at.x, at.y, feedback.width, feedback.height)
                }
            }

            Rectangle {
                width: 44
                height: 44
                radius: 8
                color: rateButton.selected ? Qt.rgba(feedback.theme.ink.r, feedback.theme.ink.g, feedback.theme.ink.b, 0.06) : "transparent"

                Text {
                    anchors.centerIn: parent
                    text: feedback.theme.iconText(rateButton.modelData.glyph)
                    textFormat: Text.PlainText
                    color: rateButton.selected ? feedback.theme.ink : feedback.theme.inkTertiary
                    font.family: feedback.theme.iconFontFamily
                    font.pixelSize: 16
                }
            }
        }
    }
}
