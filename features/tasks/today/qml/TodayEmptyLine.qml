import QtQuick
import Quellory.Ui.Widgets

// Today's single line while nothing is due today (its habits still are).
Text {
    id: root

    required property WindowTheme theme

    leftPadding: 20
    topPadding: 16
    rightPadding: 20
    wrapMode: Text.WordWrap
    textFormat: Text.PlainText
    color: root.theme.inkSecondary
    font: root.theme.textFont("bodyMedium", { weight: Font.Medium, letterSpacing: -0.07 })
}
