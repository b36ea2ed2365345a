import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// A caption in upper case (small, bold, letter-spaced) 4 above its value.
Column {
    id: root

    required property WindowTheme theme
    property string caption: ""
    property string value: ""

    width: parent ? parent.width : implicitWidth
    spacing: 4
    topPadding: 12
    bottomPadding: 12

    Text {
        objectName: "settingsInfoCaption"
        width: root.width
        text: root.caption.toUpperCase()
        textFormat: Text.PlainText
        font: root.theme.textFont("sectionCaps", { weight: Font.Bold, letterSpacing: 1.0 })
        color: root.theme.inkSecondary
    }
    Text {
        objectName: "settingsInfoValue"
        width: root.width
        text: root.value
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        font: root.theme.textFont("rowTitle")
        color: root.theme.ink
    }
}
