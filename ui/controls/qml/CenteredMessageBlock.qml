import QtQuick
import Quellory.Ui.Theme

// A message with its title, centred: 32 above, 24 below and 24 in from each side.
Column {
    id: block

    required property WindowTheme theme
    property string title
    property string message

    topPadding: 32
    bottomPadding: 24
    leftPadding: 24
    rightPadding: 24
    spacing: 8

    Text {
        objectName: "centeredMessageTitle"
        visible: block.title.length > 0
        width: block.width - block.leftPadding - block.rightPadding
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: block.title
        textFormat: Text.PlainText
        color: block.theme.ink
        font: block.theme.textFont("titleMedium")
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        objectName: "centeredMessageText"
        visible: block.message.length > 0
        width: block.width - block.leftPadding - block.rightPadding
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: block.message
        textFormat: Text.PlainText
        color: block.theme.inkSecondary
        font: block.theme.textFont("bodyMedium")
    }
}
