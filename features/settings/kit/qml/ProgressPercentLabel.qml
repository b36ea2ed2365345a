import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A fraction below 1 as whole percent rounded down; no fraction, or 1 and more, a spinner 20 across.
Item {
    id: root

    required property WindowTheme theme
    // A number, or undefined for none.
    property var fraction: undefined
    property color color: root.theme.onFill
    readonly property string percentText: SettingsKit.progressPercentText(root.fraction)

    implicitWidth: root.percentText.length > 0 ? label.implicitWidth : 20
    implicitHeight: root.percentText.length > 0 ? label.implicitHeight : 20

    Text {
        id: label
        objectName: "progressPercentText"
        visible: root.percentText.length > 0
        text: root.percentText
        textFormat: Text.PlainText
        font: root.theme.textFont("labelLarge", { weight: Font.Bold })
        color: root.color
    }
    AppSpinner {
        objectName: "progressPercentSpinner"
        visible: root.percentText.length === 0
        theme: root.theme
        size: 20
        color: root.color
    }
}
