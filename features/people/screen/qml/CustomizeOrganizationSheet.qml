pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.People
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "CustomizeOrganizationSheet": a preview of the tile, the eighteen named
// colours, "no icon" and the icon grid, Cancel and Save. The host gives `content`, whose "form" is
// the CustomizeOrganizationForm.
Rectangle {
    id: sheet

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property CustomizeOrganizationForm form: sheet.content && sheet.content.form ? sheet.content.form as CustomizeOrganizationForm : null

    implicitWidth: 320
    implicitHeight: Math.min(600, body.height + 16)
    width: Math.min(320, sheet.theme ? sheet.theme.windowWidth - 32 : 320)
    height: implicitHeight
    radius: 14
    color: sheet.theme ? sheet.theme.surfaceRaised : "transparent"
    border.width: 1
    border.color: sheet.theme ? sheet.theme.border : "transparent"
    clip: true

    Flickable {
        anchors.fill: parent
        contentHeight: body.height + 16
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body

            y: 8
            width: sheet.width

            Repeater {
                model: sheet.theme !== null && sheet.form !== null ? 1 : 0

                Column {
                    id: shown

                    readonly property WindowTheme theme: sheet.theme as WindowTheme
                    readonly property CustomizeOrganizationForm form: sheet.form as CustomizeOrganizationForm
                    readonly property color chosen: shown.form.color

                    component Caps: Text {
                        x: 16
                        textFormat: Text.PlainText
                        color: shown.theme.inkSecondary
                        font: shown.theme.textFont("sectionCaps")
                    }
                    component Tile: Rectangle {
                        id: tile

                        property bool selected: false
                        property string label: ""
                        default property alias glyph: face.data

                        signal chosen()

                        width: 36
                        height: 36
                        radius: 8
                        activeFocusOnTab: true
                        color: tile.selected ? Qt.rgba(shown.chosen.r, shown.chosen.g, shown.chosen.b, 0.3) : shown.theme.surface
                        border.width: tile.activeFocus ? 2 : (tile.selected ? 2 : 1)
                        border.color: tile.activeFocus ? shown.theme.accent : (tile.selected ? shown.chosen : shown.theme.divider)
                        Accessible.role: Accessible.Button
                        Accessible.name: tile.label
                        Accessible.checkable: true
                        Accessible.checked: tile.selected
                        Accessible.onPressAction: tile.chosen()
                        Keys.onReturnPressed: tile.chosen()
                        Keys.onEnterPressed: tile.chosen()
                        Keys.onSpacePressed: tile.chosen()

                        Item {
                            id: face

                            anchors.fill: parent
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: tile.chosen()
                        }
                    }

                    width: body.width
                    spacing: 12

                    SheetHeader {
                        width: shown.width
                        theme: shown.theme
                        title: "Customize organization"
                        closeName: "customizeOrganizationClose"
                        onCloseRequested: shown.form.cancel()
                    }
                    Rectangle {
                        objectName: "customizeOrganizationPreview"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 80
                        height: 80
                        radius: 16
                        color: Qt.rgba(shown.chosen.r, shown.chosen.g, shown.chosen.b, 0.2)

                        Text {
                            anchors.centerIn: parent
                            text: shown.form.iconGlyph.length > 0 ? shown.form.iconGlyph : shown.form.initials
                            textFormat: Text.PlainText
                            color: shown.chosen
                            font.family: shown.form.iconGlyph.length > 0 ? shown.theme.iconFontFamily : shown.theme.textFont("bodyMedium").family
                            font.pixelSize: shown.form.iconGlyph.length > 0 ? 40 : 28
                            font.bold: shown.form.iconGlyph.length === 0
                        }
                    }
                    Caps { text: "COLOR" }
                    Flow {
                        x: 16
                        width: shown.width - 32
                        spacing: 8

                        Repeater {
                            model: shown.form.swatches

                            Rectangle {
                                id: swatch

                                required property var modelData

                                objectName: "customizeColor_" + swatch.modelData.name
                                width: 28
                                height: 28
                                radius: 14
                                color: swatch.modelData.color
                                activeFocusOnTab: true
                                border.width: swatch.modelData.selected || swatch.activeFocus ? 3 : 0
                                border.color: swatch.activeFocus ? shown.theme.accent : shown.theme.ink
                                Accessible.role: Accessible.Button
                                Accessible.name: swatch.modelData.name
                                Accessible.checkable: true
                                Accessible.checked: swatch.modelData.selected
                                Accessible.onPressAction: shown.form.chooseColor(swatch.modelData.hex)
                                Keys.onReturnPressed: shown.form.chooseColor(swatch.modelData.hex)
                                Keys.onEnterPressed: shown.form.chooseColor(swatch.modelData.hex)
                                Keys.onSpacePressed: shown.form.chooseColor(swatch.modelData.hex)
                                ToolTip.text: swatch.modelData.name
                                ToolTip.visible: swatchMouse.containsMouse
                                ToolTip.delay: 500

                                MouseArea {
                                    id: swatchMouse

                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: shown.form.chooseColor(swatch.modelData.hex)
                                }
                            }
                        }
                    }
                    Caps { text: "ICON" }
                    Flow {
                        x: 16
                        width: shown.width - 32
                        spacing: 8

                        Tile {
                            objectName: "customizeIcon_none"
                            label: "No icon"
                            selected: shown.form.noIconSelected
                            onChosen: shown.form.chooseIcon("")

                            Text {
                                anchors.centerIn: parent
                                text: shown.form.initials.charAt(0)
                                textFormat: Text.PlainText
                                color: shown.chosen
                                font: shown.theme.textFont("bodyMedium", { weight: Font.Bold })
                            }
                        }
                        Repeater {
                            model: shown.form.icons

                            Tile {
                                id: iconTile

                                required property var modelData

                                objectName: "customizeIcon_" + iconTile.modelData.code
                                label: iconTile.modelData.label
                                selected: iconTile.modelData.selected
                                onChosen: shown.form.chooseIcon(iconTile.modelData.code)

                                Text {
                                    anchors.centerIn: parent
                                    text: iconTile.modelData.glyph
                                    textFormat: Text.PlainText
                                    color: iconTile.selected ? shown.chosen : shown.theme.inkSecondary
                                    font.family: shown.theme.iconFontFamily
                                    font.pixelSize: 18
                                }
                            }
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        spacing: 8

                        Button {
                            objectName: "customizeOrganizationCancel"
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
                        ThemedButton {
                            objectName: "customizeOrganizationSave"
                            theme: shown.theme
                            kind: "filled"
                            text: "Save"
                            onClicked: shown.form.save()
                        }
                    }
                }
            }
        }
    }
}
