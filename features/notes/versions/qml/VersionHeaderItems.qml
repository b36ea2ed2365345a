pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes.Versions
import Quellory.Ui.Theme

// The version's title and, for a task, its fields and the "Description" label: above the
// document, or above "No content in this version".
Column {
    id: items

    required property VersionPreviewModel model
    required property WindowTheme theme

    function markOf(kind: string): var {
        return items.model.markColors(kind, items.theme.inkTertiary, items.theme.inkMuted, items.theme.warning);
    }

    required property real availableWidth

    width: items.availableWidth
    spacing: 0

    Rectangle {
        objectName: "versionTitleMark"
        readonly property var mark: items.model.titleMark === "modified" ? items.markOf("modified") : null
        readonly property string markKind: items.model.titleMark
        visible: items.model.titleText !== ""
        // The title's text lines up with the blocks' text; its mark reaches out as theirs do.
        x: -8
        width: items.width + 8
        height: visible ? titleText.implicitHeight + 8 : 0
        radius: 4
        color: mark ? mark.tint : "transparent"

        Rectangle {
            visible: parent.mark !== null
            width: 3
            height: parent.height
            color: parent.mark ? parent.mark.accent : "transparent"
        }
        Text {
            id: titleText

            objectName: "versionTitle"
            x: 8
            y: 4
            width: parent.width - 16
            wrapMode: Text.Wrap
            text: items.model.titleText
            textFormat: Text.PlainText
            color: items.theme.ink
            lineHeight: 1.5
            font: items.theme.textFont("titleMedium", { weight: Font.Medium, letterSpacing: 0.15 })
        }
    }
    Item {
        width: 1
        height: items.model.mode === "compact" ? 12 : 0
    }
    Repeater {
        model: items.model.fields

        Row {
            id: field

            required property var modelData

            spacing: 8
            bottomPadding: 8

            Text {
                width: 80
                text: String(field.modelData.label)
                textFormat: Text.PlainText
                color: items.theme.inkSecondary
                font: items.theme.textFont("caption")
            }
            Text {
                visible: field.modelData.priority !== ""
                text: items.theme.iconText(0xE28E)
                textFormat: Text.PlainText
                font.family: items.theme.iconFontFamily
                font.pixelSize: 14
                color: field.modelData.priority === "high" ? items.theme.priorityHigh
                     : field.modelData.priority === "medium" ? items.theme.priorityMedium : items.theme.priorityLow
            }
            Text {
                objectName: "versionField"
                text: String(field.modelData.value)
                textFormat: Text.PlainText
                color: items.theme.ink
                font: items.theme.textFont("bodyMedium")
            }
        }
    }
    Text {
        objectName: "versionDescriptionLabel"
        visible: items.model.descriptionLabelShown
        topPadding: 8
        text: items.model.label("description")
        textFormat: Text.PlainText
        color: items.theme.inkSecondary
        font: items.theme.textFont("labelSmall", { weight: Font.Medium })
    }
}
