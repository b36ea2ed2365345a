import QtQuick
import Quellory.Ui.Theme

// A small count in a sunken pill, beside a heading.
Rectangle {
    id: pill

    required property WindowTheme theme
    property alias text: pillText.text

    width: Math.max(18, pillText.implicitWidth + 10)
    height: 18
    radius: 9
    color: pill.theme.surfaceSunken

    Text {
        id: pillText

        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: pill.theme.inkSecondary
        font: pill.theme.textFont("labelSmall")
    }
}
