pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.People
import Quellory.Ui.Theme

// The overlay content "SelectOrganizationSheet": the title with Close, the search field, then
// "No organization" and the matching organisations, the current one checked. The host gives
// `content`, whose "form" is the SelectOrganizationForm; finishing the form closes the overlay.
Rectangle {
    id: sheet

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property SelectOrganizationForm form: sheet.content && sheet.content.form ? sheet.content.form as SelectOrganizationForm : null

    implicitWidth: 400
    implicitHeight: Math.min(500, body.implicitHeight + 16)
    width: Math.min(400, sheet.theme ? sheet.theme.windowWidth - 32 : 400)
    height: implicitHeight
    radius: 14
    color: sheet.theme ? sheet.theme.surfaceRaised : "white"
    border.width: 1
    border.color: sheet.theme ? sheet.theme.border : "grey"
    clip: true

    Column {
        id: body

        visible: sheet.form !== null && sheet.theme !== null
        y: 8
        width: sheet.width
        spacing: 8

        Item {
            width: body.width
            height: 40

            Text {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.form ? sheet.form.label("title") : ""
                textFormat: Text.PlainText
                color: sheet.theme ? sheet.theme.ink : "black"
                font: sheet.theme ? sheet.theme.textFont("titleMedium", { weight: Font.Bold }) : Qt.font({ pixelSize: 16 })
            }
            Button {
                objectName: "selectOrganizationClose"
                x: body.width - width - 8
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: "✕"
                ToolTip.text: sheet.form ? sheet.form.label("close") : ""
                ToolTip.visible: hovered
                Accessible.name: sheet.form ? sheet.form.label("close") : ""
                onClicked: if (sheet.form) sheet.form.close()
            }
        }

        TextField {
            id: search

            objectName: "selectOrganizationSearch"
            x: 16
            width: body.width - 32
            placeholderText: sheet.form ? sheet.form.label("searchHint") : ""
            text: sheet.form ? sheet.form.query : ""
            palette.base: sheet.theme ? sheet.theme.surfaceSunken : "white"
            palette.text: sheet.theme ? sheet.theme.ink : "black"
            palette.placeholderText: sheet.theme ? sheet.theme.inkTertiary : "grey"
            onTextEdited: if (sheet.form) sheet.form.query = search.text
        }

        Rectangle {
            width: body.width
            height: 1
            color: sheet.theme ? sheet.theme.border : "grey"
        }

        Flickable {
            width: body.width
            height: Math.min(list.implicitHeight, 360)
            contentHeight: list.implicitHeight
            clip: true

            Column {
                id: list

                width: body.width

                SheetPickRow {
                    objectName: "selectOrganization_none"
                    theme: sheet.theme as WindowTheme
                    rowName: sheet.form ? sheet.form.label("none") : ""
                    current: sheet.form !== null && sheet.form.noneCurrent
                    muted: true
                    onPicked: if (sheet.form) sheet.form.pick("")

                    Rectangle {
                        width: 32
                        height: 32
                        radius: 6
                        color: sheet.theme ? sheet.theme.surfaceSunken : "lightgrey"
                    }
                }

                Repeater {
                    model: sheet.form ? sheet.form.rows : []

                    SheetPickRow {
                        id: organizationRow

                        required property var modelData

                        objectName: "selectOrganization_" + organizationRow.modelData.id
                        theme: sheet.theme as WindowTheme
                        rowName: organizationRow.modelData.name
                        rowDetail: organizationRow.modelData.domain
                        current: organizationRow.modelData.current
                        onPicked: if (sheet.form) sheet.form.pick(organizationRow.modelData.id)

                        Rectangle {
                            readonly property color tint: organizationRow.modelData.tint
                            readonly property var stored: organizationRow.modelData.icon.length > 0 && sheet.theme
                                                          ? sheet.theme.storedIcon(organizationRow.modelData.icon) : null

                            width: 32
                            height: 32
                            radius: 6
                            color: Qt.rgba(tint.r, tint.g, tint.b, 0.2)

                            Text {
                                anchors.centerIn: parent
                                text: parent.stored ? parent.stored.text : organizationRow.modelData.initials
                                textFormat: Text.PlainText
                                color: parent.tint
                                font.family: parent.stored ? parent.stored.family : (sheet.theme ? sheet.theme.textFont("caption").family : "")
                                font.pixelSize: parent.stored ? 16 : 12
                                font.bold: !parent.stored
                            }
                        }
                    }
                }

                Text {
                    objectName: "selectOrganizationEmpty"
                    visible: sheet.form !== null && sheet.form.emptyText.length > 0
                    width: body.width
                    topPadding: 16
                    bottomPadding: 16
                    horizontalAlignment: Text.AlignHCenter
                    text: sheet.form ? sheet.form.emptyText : ""
                    textFormat: Text.PlainText
                    color: sheet.theme ? sheet.theme.inkSecondary : "grey"
                    font: sheet.theme ? sheet.theme.textFont("bodyMedium") : Qt.font({ pixelSize: 14 })
                }
            }
        }
    }
}
