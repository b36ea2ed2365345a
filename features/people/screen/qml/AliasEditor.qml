pragma ComponentBehavior: Bound

import QtQuick
import Quellory.People
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// "Also known as": the names the service links in notes and tasks, then a field that adds one per
// Enter and keeps the focus for the next.
Column {
    id: root

    required property AliasEditorModel model
    required property WindowTheme theme
    required property string linkGlyph
    required property string removeGlyph

    objectName: "aliasEditor"
    spacing: 0

    Text {
        text: "Also known as"
        textFormat: Text.PlainText
        color: root.theme.ink
        font.pixelSize: 14
        font.weight: Font.Medium
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Item { width: 1; height: 2 }
    Text {
        width: root.width
        text: "Nicknames and alternate names used to automatically link this in your notes and tasks."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: root.theme.inkMuted
        font: root.theme.textFont("caption")
    }
    Item { width: 1; height: 8 }

    Row {
        objectName: "aliasesLoading"
        visible: root.model.state === "loading"
        spacing: 8
        opacity: loadingDelay.running ? 0 : 1
        Accessible.role: Accessible.StaticText
        Accessible.name: "Loading nicknames"

        Timer {
            id: loadingDelay

            interval: 150
            running: root.model.state === "loading"
        }
        Repeater {
            model: 2

            Rectangle {
                required property int index

                width: index === 0 ? 62 : 84
                height: 26
                radius: 4
                color: root.theme.surfaceSunken
            }
        }
    }
    Text {
        objectName: "aliasesFailed"
        visible: root.model.state === "error"
        text: "Could not load aliases"
        textFormat: Text.PlainText
        color: root.theme.inkMuted
        font: root.theme.textFont("caption")
    }
    Flow {
        objectName: "aliasChips"
        visible: root.model.state === "loaded" && root.model.chips.length > 0
        width: root.width
        spacing: 8

        Repeater {
            model: root.model.chips

            AliasChip {
                required property var modelData

                objectName: "aliasChip_" + modelData.alias
                theme: root.theme
                alias: modelData.alias
                derived: modelData.derived
                tooltip: modelData.tooltip
                linkGlyph: root.linkGlyph
                removeGlyph: root.removeGlyph
                onRemoveRequested: root.model.remove(modelData.id)
            }
        }
    }
    Item {
        width: 1
        height: (root.model.state === "loaded" && root.model.chips.length === 0) ? 0 : 8
    }

    InlineAddField {
        id: field

        objectName: "aliasAddField"
        width: root.width
        theme: root.theme
        label: "Add a nickname or alias"
        maximumLength: root.model.maximumLength
        text: root.model.text
        onTextChanged: root.model.text = field.text
        onSubmitted: root.model.submit()
    }
}
