import QtQuick
import Quellory.Ui.Theme

// The inline error banner of a form; absent (zero size) without a message.
Rectangle {
    id: banner

    required property WindowTheme theme
    property string message: ""

    visible: message.length > 0
    implicitHeight: visible ? text.implicitHeight + 24 : 0
    radius: 8
    color: Qt.rgba(theme.priorityHigh.r, theme.priorityHigh.g, theme.priorityHigh.b, 0.12)
    border.color: theme.priorityHigh

    Text {
        id: text

        anchors.fill: parent
        anchors.margins: 12
        text: banner.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: banner.theme.ink
        font: banner.theme.textFont("bodyMedium")
    }
}
