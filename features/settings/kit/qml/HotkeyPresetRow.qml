import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A field row for a global shortcut: the label as title, the description while the shortcut is
// registered and the warning while it is not, and a drop-down of the presets (each by its key
// symbols) with the current one selected. Picking one reports its index.
SettingsFieldRow {
    id: root

    property string label: ""
    property string description: ""
    property bool active: true
    // The presets' texts ("⌃⇧Space"), in list order.
    property var presets: []
    property int currentIndex: 0

    signal chosen(int index)

    title: root.label
    subtitle: SettingsKit.hotkeyRowSubtitle(root.description, root.active)

    DropdownSelect {
        objectName: "hotkeyPresetDropdown"
        theme: root.theme
        values: root.presets
        currentValue: root.presets[root.currentIndex]
        textFont: root.theme.textFont("labelSmall", { weight: Font.Bold })
        onActivated: value => root.chosen(root.presets.indexOf(value))
    }
}
