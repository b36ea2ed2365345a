import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// One destination of a save-location list: indented 16 per level, its icon (the inbox for neither
// area nor project, the area's stored icon at the top, a project icon deeper), 8 of space, the name.
Row {
    id: root

    required property WindowTheme theme
    property string areaId: ""
    property string projectId: ""
    property string name: ""
    property int depth: 0
    property string storedIcon: ""
    readonly property var areaIcon: root.theme.storedIcon(root.storedIcon)

    leftPadding: SettingsKit.saveLocationIndent(root.depth)
    spacing: 8

    Text {
        objectName: "saveLocationIcon"
        anchors.verticalCenter: parent.verticalCenter
        text: root.areaId === "" && root.projectId === "" ? SettingsKit.icon("inbox")
            : root.depth === 0 ? root.areaIcon.text : SettingsKit.icon("folder_open")
        textFormat: Text.PlainText
        font.family: root.depth === 0 && root.areaId !== "" ? root.areaIcon.family : root.theme.iconFontFamily
        font.pixelSize: 18
        color: root.theme.inkSecondary
    }
    Text {
        objectName: "saveLocationName"
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        textFormat: Text.PlainText
        font: root.theme.textFont("bodyMedium")
        color: root.theme.ink
    }
}
