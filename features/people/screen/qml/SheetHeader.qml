import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A pick sheet's title row: the title in bold and a close button ("Close").
Item {
    id: header

    required property WindowTheme theme
    required property string title
    property string closeName: "sheetClose"

    signal closeRequested()

    height: 40

    Text {
        x: 16
        width: header.width - 72
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: header.theme.ink
        font: header.theme.textFont("titleMedium", { weight: Font.Bold })
        Accessible.role: Accessible.Heading
        Accessible.name: header.title
    }
    Pressable {
        objectName: header.closeName
        x: header.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        theme: header.theme
        label: "Close"
        tooltip: "Close"
        minSize: 32
        hoverColor: header.theme.hoverOverlay
        ToolTip.text: "Close"
        ToolTip.visible: hovered
        ToolTip.delay: 500
        onActivated: header.closeRequested()

        Text {
            text: "✕"
            textFormat: Text.PlainText
            color: header.theme.inkSecondary
            font: header.theme.textFont("bodyMedium")
        }
    }
}
