import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A row's title with, when given, its subtitle 2 below in small muted text.
Column {
    id: root

    required property WindowTheme theme
    property string title: ""
    property string subtitle: ""
    property color titleColor: root.theme.ink

    spacing: 2

    SpokenText {
        objectName: "settingsTitle"
        width: root.width
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: root.theme.textFont("rowTitle")
        color: root.titleColor
    }
    SpokenText {
        objectName: "settingsSubtitle"
        width: root.width
        visible: root.subtitle.length > 0
        text: root.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: root.theme.textFont("caption")
        color: root.theme.inkSecondary
    }
}
