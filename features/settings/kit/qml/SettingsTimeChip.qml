import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// A chip that is never selected: a clock and the time as the settings show it. A tap asks the
// model to open the time picker on that time.
SettingsChoiceChip {
    id: root

    required property SettingsTimeChipModel model

    objectName: "settingsTimeChip"
    enabled: root.model.enabled
    selected: false
    accessibleRole: Accessible.Button
    accessibleName: root.model.accessibleName
    onTapped: root.model.tap()

    Row {
        spacing: 6

        SettingsIcon {
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            icon: "schedule"
            size: 16
        }
        Text {
            objectName: "settingsTimeChipText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.text
            textFormat: Text.PlainText
            font: root.theme.textFont("labelMedium")
            color: root.theme.ink
        }
    }
}
