import QtQuick
import Quellory.Settings.Help
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A code block: the label and the copy button over the text, which scrolls sideways when wide.
Rectangle {
    id: root

    required property HelpCodeBlockModel block
    required property WindowTheme theme

    implicitHeight: header.height + code.height + 12
    radius: 8
    color: Qt.alpha(root.theme.ink, 0.04)
    border.width: 1
    border.color: root.theme.divider

    Item {
        id: header

        width: root.width
        height: 36

        Text {
            x: 12
            width: parent.width - 60
            anchors.verticalCenter: parent.verticalCenter
            text: root.block.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: root.theme.textFont("micro", { weight: Font.Bold, letterSpacing: 1.2 })
            color: root.theme.inkSecondary
        }

        CompactButton {
            objectName: "helpCodeCopy"
            theme: root.theme
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            padding: 6
            accessibilityLabel: root.block.tooltip
            tooltip: root.block.tooltip
            onClicked: root.block.copy()

            Text {
                text: String.fromCodePoint(root.block.copied ? 0xE5CA : 0xE14D)
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 16
                color: root.block.copied ? root.theme.accent : root.theme.inkSecondary
            }
        }
    }

    Flickable {
        id: code

        y: header.height
        x: 12
        width: root.width - 24
        height: codeText.implicitHeight
        contentWidth: codeText.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        TextEdit {
            id: codeText

            objectName: "helpCodeText"
            text: root.block.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            font.family: "monospace"
            font.pixelSize: 12
            color: root.theme.ink
            selectionColor: root.theme.accentTint
        }
    }
}
