pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Customize
import Quellory.Settings.Home
import Quellory.Ui.Theme

// "Customize quick add": a switch per composer button, then "Reading the title".
CustomizePage {
    id: root

    required property QuickAddSettingsModel model
    required property TitleParsingSettingsModel titleParsing

    title: "Customize quick add"
    description: "Pick the buttons the Add task composer shows. What you hide can still be typed in the title: #tag, !priority, /project, >section, and a date in plain words."
    onBackRequested: root.model.back()
    onResetRequested: root.model.requestReset()

    Repeater {
        model: root.model.rows
        delegate: CustomizeToggleRow {
            id: attributeRow

            required property var modelData

            objectName: "quickAddRow_" + attributeRow.modelData.attribute
            width: parent ? parent.width : 0
            theme: root.theme
            icon: attributeRow.modelData.icon
            title: attributeRow.modelData.title
            subtitle: attributeRow.modelData.description
            value: attributeRow.modelData.shown
            onToggled: root.model.toggle(attributeRow.modelData.attribute)
        }
    }

    Item {
        width: 1
        height: 24
    }

    TitleParsingSettingsBlock {
        x: 20
        width: parent ? parent.width - 40 : 0
        model: root.titleParsing
        theme: root.theme
    }
}
