pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Organisation.Editor
import Quellory.Ui.Appearance
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The editor's content: name with a preview, the colour row and (areas) the icon picker, Cancel and
// the primary button.
Rectangle {
    id: dialog

    required property AreaProjectEditorForm form
    // The window's Theme; neutral colours stand in without one.
    property WindowTheme theme: null
    // False inside an overlay panel, which draws the background and the border itself.
    property bool framed: true

    readonly property color inkColor: theme ? theme.ink : "transparent"
    readonly property color softInk: theme ? theme.inkSecondary : "transparent"
    readonly property color lineColor: theme ? theme.border : "transparent"
    readonly property color previewColor: form.previewColor.length > 0 ? form.previewColor : softInk

    implicitWidth: 400
    implicitHeight: content.implicitHeight + 40
    width: 400
    radius: 12
    color: framed ? (theme ? theme.surfaceRaised : "transparent") : "transparent"
    border.width: framed ? 1 : 0
    border.color: lineColor

    Column {
        id: content
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 14

        Text {
            objectName: "editorTitle"
            // Inside a surface the frame's title row names the editor.
            visible: dialog.framed
            text: dialog.form.title
            textFormat: Text.PlainText
            font: dialog.theme ? dialog.theme.textFont("dialogTitle") : Qt.font({ weight: Font.Normal })
            color: dialog.inkColor
        }

        Row {
            width: parent.width
            spacing: 10

            Rectangle {
                objectName: "preview"
                width: 32
                height: 32
                radius: dialog.form.isArea ? 8 : 16
                anchors.verticalCenter: parent.verticalCenter
                color: "transparent"
                border.width: 2
                border.color: dialog.previewColor
                Text {
                    objectName: "previewIcon"
                    anchors.centerIn: parent
                    text: dialog.form.isArea ? dialog.form.iconGlyph : ""
                    textFormat: Text.PlainText
                    font.family: dialog.form.iconFontFamily
                    font.pixelSize: 20
                    color: dialog.previewColor
                }
            }

            TextField {
                id: nameField
                objectName: "nameField"
                width: parent.width - 42
                placeholderText: dialog.form.nameHint
                maximumLength: dialog.form.nameLimit
                inputMethodHints: Qt.ImhNoPredictiveText
                // The Basic field's own palette is the light one: in a dark theme it stood white.
                palette.base: dialog.theme ? dialog.theme.surface : "#FFFFFF"
                palette.text: dialog.inkColor
                palette.placeholderText: dialog.softInk
                palette.mid: dialog.lineColor
                palette.highlight: dialog.theme ? dialog.theme.focusColor : "#3B82F6"
                text: dialog.form.name
                focus: true
                onTextEdited: dialog.form.name = text
                onAccepted: dialog.form.save()
            }
        }

        ColorField {
            width: parent.width
            theme: dialog.theme
            value: dialog.form.color
            onChosen: color => dialog.form.color = color
        }

        IconPicker {
            visible: dialog.form.isArea
            width: parent.width
            theme: dialog.theme
            value: dialog.form.icon
            name: dialog.form.name
            accentColor: dialog.form.previewColor.length > 0 ? dialog.form.previewColor : dialog.inkColor
            onChosen: icon => dialog.form.icon = icon
        }

        Item {
            width: parent.width
            height: actions.height

            // Editing a project: "Archive" stands apart at the left.
            ThemedButton {
                objectName: "archiveButton"
                theme: dialog.theme
                kind: "text"
                tone: "secondary"
                visible: dialog.form.offersArchive
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Archive")
                onClicked: dialog.form.archive()
            }
            Row {
                id: actions

                anchors.right: parent.right
                spacing: 8

                ThemedButton {
                    objectName: "cancelButton"
                    theme: dialog.theme
                    kind: "text"
                    tone: "secondary"
                    text: qsTr("Cancel")
                    // A flat button's label is the palette's window text, black by default.
                    onClicked: dialog.form.cancel()
                }
                ThemedButton {
                    objectName: "primaryButton"
                    theme: dialog.theme
                    kind: "filled"
                    text: dialog.form.primaryLabel
                    enabled: dialog.form.canSave
                    onClicked: dialog.form.save()
                }
            }
        }
    }
}
