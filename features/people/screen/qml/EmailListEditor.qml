pragma ComponentBehavior: Bound

import QtQuick
import Quellory.People
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The person's addresses as rows, the first being the primary one: a stored address can be copied,
// any row can go while there are two or more, and "Add another email" follows while the last row
// holds an address and there are fewer than eleven.
Column {
    id: editor

    required property PersonDetailModel page
    required property WindowTheme theme

    Connections {
        target: editor.page

        function onEmailRowFocusRequested(index: int) {
            const row = rows.itemAt(index) as LabeledInputRow
            if (row)
                row.focusField()
        }
    }

    Repeater {
        id: rows

        model: editor.page.emailRows

        LabeledInputRow {
            required property int index
            required property string address
            required property string spokenLabel
            required property bool first
            required property bool copyable
            required property bool removable

            objectName: "personEmail" + index
            width: editor.width
            theme: editor.theme
            icon: first ? editor.page.glyph("mail_outline") : ""
            label: spokenLabel
            hint: "Add email"
            text: address
            maximumLength: 255
            keyboard: "email"
            hasRowAction: copyable
            hasRemoveAction: removable
            removeLabel: "Remove email"
            copyGlyph: editor.page.glyph("content_copy")
            removeGlyph: editor.page.glyph("close")
            onEdited: typed => editor.page.setEmailText(index, typed)
            onRowAction: editor.page.copyEmail(index)
            onRemoveAction: editor.page.removeEmail(index)
        }
    }

    Pressable {
        objectName: "personAddEmail"
        visible: editor.page.canAddEmail
        width: editor.width
        height: visible ? 20 + 28 : 0
        theme: editor.theme
        borderRadius: 8
        hoverColor: Qt.rgba(editor.theme.ink.r, editor.theme.ink.g, editor.theme.ink.b, 0.03)
        label: "Add another email"
        tooltip: "Add another email"
        onActivated: editor.page.addEmail()

        // Full width inside the centring box, so the glyph and text start at the left.
        Item {
            width: editor.width
            height: 20 + 28

            Row {
                x: 12
                y: 14
                spacing: 16

                Text {
                    width: 20
                    text: editor.page.glyph("add")
                    textFormat: Text.PlainText
                    color: editor.theme.inkTertiary
                    font.family: editor.theme.iconFontFamily
                    font.pixelSize: 20
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Add another email"
                    textFormat: Text.PlainText
                    color: editor.theme.inkTertiary
                    font.pixelSize: 16
                }
            }
        }
    }
}
