pragma ComponentBehavior: Bound

import QtQuick
import Quellory.People
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "AddExistingPersonSheet": the people who may join this organisation, searched
// by name and e-mail; the field has the focus when the sheet opens. The host gives `content`, whose
// "form" is the AddExistingPersonForm; picking or closing finishes it and closes the overlay.
Rectangle {
    id: sheet

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property AddExistingPersonForm form: sheet.content && sheet.content.form ? sheet.content.form as AddExistingPersonForm : null

    implicitWidth: 400
    implicitHeight: Math.min(500, body.height + 16)
    width: Math.min(400, sheet.theme ? sheet.theme.windowWidth - 32 : 400)
    height: implicitHeight
    radius: 14
    color: sheet.theme ? sheet.theme.surfaceRaised : "transparent"
    border.width: 1
    border.color: sheet.theme ? sheet.theme.border : "transparent"
    clip: true

    Column {
        id: body

        y: 8
        width: sheet.width

        Repeater {
            model: sheet.theme !== null && sheet.form !== null ? 1 : 0

            Column {
                id: shown

                readonly property WindowTheme theme: sheet.theme as WindowTheme
                readonly property AddExistingPersonForm form: sheet.form as AddExistingPersonForm

                width: body.width
                spacing: 8

                SheetHeader {
                    width: shown.width
                    theme: shown.theme
                    title: "Add Existing Person"
                    closeName: "addExistingPersonClose"
                    onCloseRequested: shown.form.close()
                }
                SearchField {
                    id: search

                    x: 16
                    width: shown.width - 32
                    theme: shown.theme
                    activeFocusOnTab: true
                    hint: "Search contacts…"
                    inputName: "addExistingPersonSearch"
                    text: shown.form.query
                    onEdited: text => shown.form.query = text
                    Component.onCompleted: search.focusField()
                }
                Rectangle {
                    width: shown.width
                    height: 1
                    color: shown.theme.divider
                }
                Flickable {
                    width: shown.width
                    height: Math.min(list.height, 500 - 16 - 40 - 8 - search.height - 8 - 1 - 8)
                    contentHeight: list.height
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    Column {
                        id: list

                        width: shown.width

                        Repeater {
                            model: shown.form.rows

                            SheetPickRow {
                                id: personRow

                                required property var modelData

                                objectName: "addExistingPerson_" + personRow.modelData.id
                                theme: shown.theme
                                rowName: personRow.modelData.name
                                rowDetail: personRow.modelData.detail
                                onPicked: shown.form.pick(personRow.modelData.id)

                                Rectangle {
                                    width: 32
                                    height: 32
                                    radius: 16
                                    color: Qt.rgba(shown.theme.accent.r, shown.theme.accent.g, shown.theme.accent.b, 0.2)

                                    Text {
                                        anchors.centerIn: parent
                                        text: personRow.modelData.initial
                                        textFormat: Text.PlainText
                                        color: shown.theme.accent
                                        font: shown.theme.textFont("bodyMedium", { weight: Font.Bold })
                                    }
                                }
                            }
                        }
                        Text {
                            objectName: "addExistingPersonEmpty"
                            visible: shown.form.emptyText.length > 0
                            width: shown.width
                            topPadding: 16
                            bottomPadding: 16
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: shown.form.emptyText
                            textFormat: Text.PlainText
                            color: shown.theme.inkSecondary
                            font: shown.theme.textFont("bodyMedium")
                        }
                    }
                }
            }
        }
    }
}
