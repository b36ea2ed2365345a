pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Notes
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "SaveNoteDialog": "Save note", the title field (Enter saves), "Save to" with
// the Inbox, the areas, their projects and sub-projects, then Cancel and Save (only with a title).
// The host gives `content`, whose "form" is the SaveNoteForm; finishing it closes the overlay.
Rectangle {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property SaveNoteForm form: dialog.content && dialog.content.form ? dialog.content.form as SaveNoteForm : null

    implicitWidth: 340
    implicitHeight: body.implicitHeight + 40
    width: 340
    height: implicitHeight
    radius: 12
    color: dialog.theme ? dialog.theme.surfaceRaised : "white"
    border.width: 1
    border.color: dialog.theme ? dialog.theme.border : "grey"

    Column {
        id: body

        visible: dialog.form !== null && dialog.theme !== null
        x: 20
        y: 20
        width: dialog.width - 40

        Row {
            spacing: 10

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "\ue161" // save
                textFormat: Text.PlainText
                font.family: dialog.theme ? dialog.theme.iconFontFamily : ""
                font.pixelSize: 20
                color: dialog.theme ? dialog.theme.accent : "black"
            }
            Text {
                objectName: "saveNoteDialogTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.form ? dialog.form.label("heading") : ""
                textFormat: Text.PlainText
                color: dialog.theme ? dialog.theme.ink : "black"
                font: dialog.theme ? dialog.theme.textFont("titleSmall", { weight: Font.Bold }) : Qt.font({})
            }
        }

        Item { width: 1; height: 20 }

        Text {
            text: dialog.form ? dialog.form.label("title") : ""
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.inkSecondary : "grey"
            font: dialog.theme ? dialog.theme.textFont("caption", { weight: Font.Medium }) : Qt.font({})
        }

        Item { width: 1; height: 8 }

        TextField {
            id: titleField

            objectName: "saveNoteTitle"
            width: body.width
            focus: true
            padding: 12
            text: dialog.form ? dialog.form.initialTitle : ""
            placeholderText: dialog.form ? dialog.form.label("titleHint") : ""
            color: dialog.theme ? dialog.theme.ink : "black"
            placeholderTextColor: dialog.theme ? dialog.theme.inkTertiary : "grey"
            font: dialog.theme ? dialog.theme.textFont("bodyLarge") : Qt.font({})
            Accessible.name: dialog.form ? dialog.form.label("title") : ""
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: dialog.theme ? (titleField.activeFocus ? dialog.theme.accent : dialog.theme.border) : "grey"
            }
            Component.onCompleted: {
                forceActiveFocus();
                selectAll();
            }
            onAccepted: if (dialog.form) dialog.form.submit(titleField.text)
        }

        Item { width: 1; height: 16 }

        Text {
            text: dialog.form ? dialog.form.label("saveTo") : ""
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.inkSecondary : "grey"
            font: dialog.theme ? dialog.theme.textFont("caption", { weight: Font.Medium }) : Qt.font({})
        }

        Item { width: 1; height: 8 }

        Rectangle {
            width: body.width
            height: dialog.form && dialog.form.loading ? 22 : place.height + 2
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: dialog.theme ? (place.activeFocus ? dialog.theme.accent : dialog.theme.border) : "grey"

            ComboBox {
                id: place

                objectName: "saveNotePlace"
                x: 1
                y: 1
                width: parent.width - 2
                visible: dialog.form !== null && !dialog.form.loading
                model: dialog.form ? dialog.form.destinations : []
                currentIndex: dialog.form ? dialog.form.selected : 0
                textRole: "label"
                leftPadding: 12
                rightPadding: 12
                font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({})
                Accessible.name: dialog.form ? dialog.form.label("saveTo") : ""
                background: Item {}
                onActivated: index => {
                    if (dialog.form)
                        dialog.form.selected = index;
                }

                contentItem: Text {
                    leftPadding: 12
                    verticalAlignment: Text.AlignVCenter
                    text: place.displayText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: dialog.theme ? dialog.theme.ink : "black"
                    font: place.font
                }
                indicator: Text {
                    x: place.width - width - 8
                    y: (place.height - height) / 2
                    text: "\ue5cf" // expand_more
                    textFormat: Text.PlainText
                    font.family: dialog.theme ? dialog.theme.iconFontFamily : ""
                    font.pixelSize: 20
                    color: dialog.theme ? dialog.theme.inkSecondary : "grey"
                }
                delegate: ItemDelegate {
                    id: entry

                    required property var modelData
                    required property int index

                    width: place.width
                    highlighted: place.highlightedIndex === entry.index
                    contentItem: Row {
                        leftPadding: entry.modelData.depth * 16
                        spacing: 10

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            // inbox, folder, work
                            text: entry.modelData.kind === "inbox" ? "\ue156" : entry.modelData.kind === "area" ? "\ue2c7" : "\ue8f9"
                            textFormat: Text.PlainText
                            font.family: dialog.theme ? dialog.theme.iconFontFamily : ""
                            font.pixelSize: 18
                            color: dialog.theme ? dialog.theme.inkSecondary : "grey"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: place.width - 60 - entry.modelData.depth * 16
                            text: entry.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: dialog.theme ? dialog.theme.ink : "black"
                            font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({})
                        }
                    }
                }
            }
        }

        Item { width: 1; height: 24 }

        Row {
            anchors.right: parent.right
            spacing: 8

            DialogButton {
                objectName: "saveNoteCancel"
                theme: dialog.theme
                text: dialog.form ? dialog.form.label("cancel") : ""
                textColor: dialog.theme ? dialog.theme.inkTertiary : "grey"
                onActivated: if (dialog.form) dialog.form.cancel()
            }
            DialogButton {
                objectName: "saveNoteSave"
                theme: dialog.theme
                enabled: dialog.form !== null && dialog.form.canSave(titleField.text)
                text: dialog.form ? dialog.form.label("save") : ""
                fill: dialog.theme ? dialog.theme.accent : "black"
                textColor: dialog.theme ? dialog.theme.onFill : "white"
                onActivated: if (dialog.form) dialog.form.submit(titleField.text)
            }
        }
    }
}
