import QtQuick
import Quellory.Notes
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A note that is gone: what may have happened, and "Restore from trash" while it may still be there.
Column {
    id: view

    required property NotePageModel page
    required property WindowTheme theme

    padding: 24
    spacing: 0

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: String.fromCodePoint(0xE873)
        textFormat: Text.PlainText
        color: view.theme.inkTertiary
        font.family: view.theme.iconFontFamily
        font.pixelSize: 40
    }

    Item { width: 1; height: 8 }

    Text {
        objectName: "noteNotFoundTitle"
        width: view.width - 2 * view.padding
        horizontalAlignment: Text.AlignHCenter
        text: view.page.label("missing")
        textFormat: Text.PlainText
        color: view.theme.ink
        font: view.theme.textFont("titleSmall")
    }

    Item { width: 1; height: 4 }

    Text {
        width: view.width - 2 * view.padding
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: view.page.label("missingDetail")
        textFormat: Text.PlainText
        color: view.theme.inkSecondary
        font: view.theme.textFont("bodyMedium")
    }

    Item { width: 1; height: 16 }

    Pressable {
        id: restoreButton

        objectName: "noteRestoreFromTrash"
        anchors.horizontalCenter: parent.horizontalCenter
        theme: view.theme
        width: restoreRow.implicitWidth + 24
        height: 36
        borderRadius: 8
        hoverColor: view.theme.surfaceSunken
        label: view.page.label("restore")
        onActivated: view.page.restoreFromTrash()

        Rectangle {
            width: restoreButton.width
            height: restoreButton.height
            radius: 8
            color: "transparent"
            border.color: view.theme.border
        }

        Row {
            id: restoreRow

            x: 12
            height: restoreButton.height
            spacing: 6

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: String.fromCodePoint(0xE938)
                textFormat: Text.PlainText
                color: view.theme.accent
                font.family: view.theme.iconFontFamily
                font.pixelSize: 18
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: view.page.label("restore")
                textFormat: Text.PlainText
                color: view.theme.accent
                font: view.theme.textFont("labelLarge")
            }
        }
    }
}
