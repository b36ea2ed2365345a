pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Widgets

// A field row for a global shortcut: the label as title, the description while the shortcut is
// registered and the warning while it is not, and the shared drop-down of the presets (each by its
// key symbols, in small bold text) with the current one selected. Picking one reports its index.
SettingsFieldRow {
    id: root

    property string label: ""
    property string description: ""
    property bool active: true
    // The presets' texts ("Ctrl+Shift+Space"), in list order.
    property var presets: []
    property int currentIndex: 0

    signal chosen(int index)

    title: root.label
    subtitle: SettingsKit.hotkeyRowSubtitle(root.description, root.active)

    DropdownSelect {
        id: dropdown

        objectName: "hotkeyPresetDropdown"
        width: Math.max(120, dropdown.implicitWidth)
        theme: root.theme
        values: root.presets
        currentValue: root.currentIndex < root.presets.length ? root.presets[root.currentIndex] : ""
        accessibleName: root.label
        textFont: root.theme.textFont("labelSmall", { weight: Font.Bold })
        onActivated: (value, index) => root.chosen(index)
    }
}
