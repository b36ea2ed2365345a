pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// A title (muted when disabled), a subtitle, then one chip per option, wrapped in lines 6 apart
// both ways. `options` are {value, label}; a chip is selected when `isSelected(value)` answers
// true, and its label is bold then. A tap reports the option's value; a disabled row ignores taps.
Column {
    id: root

    required property WindowTheme theme
    property string title: ""
    property string subtitle: ""
    property var options: []
    property var isSelected: function(value) { return false }
    property bool enabled: true
    // Several options may be on at once: the chips are check boxes rather than one radio group.
    property bool multiple: false

    signal chosen(var value)

    width: parent ? parent.width : implicitWidth
    spacing: 8
    topPadding: 12
    bottomPadding: 12

    SettingsTitleBlock {
        width: root.width
        theme: root.theme
        title: root.title
        subtitle: root.subtitle
        titleColor: root.enabled ? root.theme.ink : root.theme.inkTertiary
    }
    Flow {
        width: root.width
        spacing: 6

        Repeater {
            model: root.options

            delegate: SettingsChoiceChip {
                id: chip
                required property var modelData
                readonly property bool chipSelected: root.isSelected(chip.modelData.value)

                objectName: "settingsChoiceChip"
                theme: root.theme
                enabled: root.enabled
                selected: chip.chipSelected
                multiple: root.multiple
                accessibleName: SettingsKit.choiceChipAccessibleName(root.title, chip.modelData.label)
                onTapped: root.chosen(chip.modelData.value)

                Text {
                    text: chip.modelData.label
                    textFormat: Text.PlainText
                    font: root.theme.textFont("labelMedium", { weight: chip.chipSelected ? Font.Bold : Font.Medium })
                    color: root.enabled ? root.theme.ink : root.theme.inkTertiary
                }
            }
        }
    }
}
