pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.People
import Quellory.Ui.Theme

// The overlay content "OrganizationParentSheet": "Choose parent organization", then "No parent" and
// the organisations that may become the parent, the current one checked, and Cancel. The host gives
// `content`, whose "form" is the OrganizationParentForm.
Rectangle {
    id: sheet

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property OrganizationParentForm form: sheet.content && sheet.content.form ? sheet.content.form as OrganizationParentForm : null

    implicitWidth: 320
    implicitHeight: Math.min(520, body.height + 16)
    width: Math.min(320, sheet.theme ? sheet.theme.windowWidth - 32 : 320)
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
                readonly property OrganizationParentForm form: sheet.form as OrganizationParentForm

                width: body.width
                spacing: 4

                SheetHeader {
                    width: shown.width
                    theme: shown.theme
                    title: "Choose parent organization"
                    closeName: "parentPickerClose"
                    onCloseRequested: shown.form.cancel()
                }
                SheetPickRow {
                    objectName: "parentPicker_none"
                    theme: shown.theme
                    rowName: "No parent"
                    current: shown.form.noParentSelected
                    onPicked: shown.form.pickNoParent()

                    Text {
                        anchors.centerIn: parent
                        text: shown.form.noParentGlyph
                        textFormat: Text.PlainText
                        color: shown.theme.inkSecondary
                        font.family: shown.theme.iconFontFamily
                        font.pixelSize: 20
                    }
                }
                Rectangle {
                    width: shown.width
                    height: 1
                    color: shown.theme.divider
                }
                Flickable {
                    width: shown.width
                    height: Math.min(list.height, 360)
                    contentHeight: list.height
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    Column {
                        id: list

                        width: shown.width

                        Repeater {
                            model: shown.form.rows

                            SheetPickRow {
                                id: candidate

                                required property var modelData

                                objectName: "parentPicker_" + candidate.modelData.id
                                theme: shown.theme
                                rowName: candidate.modelData.name
                                rowDetail: candidate.modelData.domain
                                current: candidate.modelData.selected
                                onPicked: shown.form.pick(candidate.modelData.id)

                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 28
                                    height: 28
                                    radius: 14
                                    color: shown.theme.surfaceSunken

                                    Text {
                                        anchors.centerIn: parent
                                        text: candidate.modelData.initials
                                        textFormat: Text.PlainText
                                        color: shown.theme.inkSecondary
                                        font: shown.theme.textFont("micro", { weight: Font.Bold })
                                    }
                                }
                            }
                        }
                    }
                }
                Item {
                    width: shown.width
                    height: 44

                    Button {
                        objectName: "parentPickerCancel"
                        x: parent.width - width - 12
                        anchors.verticalCenter: parent.verticalCenter
                        flat: true
                        Accessible.name: "Cancel"
                        onClicked: shown.form.cancel()
                        contentItem: Text {
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: "Cancel"
                            textFormat: Text.PlainText
                            color: shown.theme.ink
                            font: shown.theme.textFont("labelLarge")
                        }
                    }
                }
            }
        }
    }
}
