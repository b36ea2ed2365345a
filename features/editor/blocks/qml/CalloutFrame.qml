pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Editor.Blocks
import Quellory.Platform.Editor
import Quellory.Ui.Theme

// A callout around its block's text: led by its emoji in a soft terracotta box, or, typed, under a
// caption row in its type's colour with a bar along the left edge. In an editable note the emoji or
// the caption opens the style picker through `openPicker`.
BlockFrame {
    id: frame

    required property WindowTheme theme
    required property BlockEditorView editor
    // Whether the window can show the style picker; without it the emoji and caption do not react.
    property bool canOpenPicker: false

    signal openPicker(string key)

    readonly property bool reacts: callout.editable && frame.canOpenPicker

    FontMetrics {
        id: bodyLine

        font: frame.textFont
    }

    CalloutBlock {
        id: callout

        editor: frame.editor
        blockKey: frame.blockKey
    }

    textLeft: callout.typed ? 16 : 16 + emoji.width + 12
    textTop: callout.typed ? 12 + captionRow.height + 4 : 16
    textRight: 16
    textFont: frame.bodyFont
    textColor: frame.theme.ink
    implicitHeight: frame.textTop + frame.textHeight + (callout.typed ? 12 : 16)

    Rectangle {
        objectName: "calloutBox"
        width: frame.width
        height: frame.implicitHeight
        radius: callout.typed ? 12 : 8
        color: Qt.alpha(callout.accent, callout.typed ? 0.07 : 0.06)
        border.width: callout.typed ? 0 : 1
        border.color: Qt.alpha(callout.accent, 0.2)
        clip: true
        Accessible.role: Accessible.Grouping
        Accessible.name: callout.typed ? callout.caption : "Callout"

        // A typed callout's bar along its left edge.
        Rectangle {
            visible: callout.typed
            width: 3
            height: parent.height
            color: callout.accent
        }

        Text {
            id: emoji

            objectName: "calloutEmoji"
            visible: !callout.typed
            x: 16
            // Centred on the text's first line.
            y: 16 + (bodyLine.height - emoji.height) / 2
            width: 28
            text: callout.emoji
            textFormat: Text.PlainText
            font.pointSize: 20
            fontSizeMode: Text.HorizontalFit
            // For an emoji drawn as text rather than in colour.
            color: frame.theme.ink

            MouseArea {
                anchors.fill: parent
                enabled: frame.reacts
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: frame.openPicker(frame.blockKey)
            }
        }

        Row {
            id: captionRow

            objectName: "calloutCaption"
            visible: callout.typed
            x: 16
            y: 12
            spacing: 4

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: callout.iconText
                textFormat: Text.PlainText
                font.family: callout.iconFont
                font.pointSize: 15
                color: callout.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: callout.caption
                textFormat: Text.PlainText
                font: frame.theme.textFont("labelMedium", { weight: Font.Bold })
                color: callout.accent
            }
        }
        MouseArea {
            objectName: "calloutCaptionButton"
            visible: callout.typed
            x: captionRow.x
            y: captionRow.y
            width: captionRow.width
            height: captionRow.height
            enabled: frame.reacts
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: frame.openPicker(frame.blockKey)
        }

        // The placeholder of an empty callout, under the block's own text.
        Text {
            objectName: "calloutPlaceholder"
            visible: frame.blockText.length === 0 && callout.editable
            x: frame.textLeft
            y: frame.textTop
            text: callout.placeholder
            textFormat: Text.PlainText
            color: frame.theme.inkMuted
            font: frame.textFont
        }
    }
}
