pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Connections
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "AddConnectionSheet": a search over every kind of item, the relation to give
// the link, and the matches; choosing one links it to the item. The host gives `overlayId` and
// `content`, whose "sheet" is the AddConnectionSheetModel; the frame shows the title.
Item {
    id: surface

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property AddConnectionSheetModel sheet: surface.content ? surface.content.sheet as AddConnectionSheetModel : null

    objectName: "addConnectionSheet"
    implicitWidth: 400
    implicitHeight: body.implicitHeight + 8
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    Column {
        id: body

        visible: surface.sheet !== null && surface.theme !== null
        x: 20
        width: surface.width - 40
        spacing: 12
        bottomPadding: 16

        SearchField {
            id: search

            objectName: "addConnectionSearch"
            width: body.width
            focus: true
            activeFocusOnTab: true
            theme: surface.theme
            hint: "Search notes, people, projects…"
            inputName: "addConnectionSearchInput"
            onEdited: text => surface.sheet.query = text
            Component.onCompleted: search.focusField()
        }

        // The relation the link gets.
        Row {
            objectName: "addConnectionRelations"
            spacing: 8

            Repeater {
                model: surface.sheet ? surface.sheet.relations : []

                delegate: Pressable {
                    id: chip

                    required property var modelData
                    required property int index

                    objectName: "relation" + chip.modelData.label
                    theme: surface.theme
                    height: 32
                    width: chipLabel.implicitWidth + 24
                    borderRadius: 16
                    label: chip.modelData.label
                    Accessible.checkable: true
                    Accessible.checked: chip.modelData.selected
                    onActivated: surface.sheet.chooseRelation(chip.index)

                    Rectangle {
                        width: chip.width
                        height: chip.height
                        radius: 16
                        color: chip.modelData.selected ? Qt.alpha(surface.theme.accent, 0.14) : "transparent"
                        border.width: 1
                        border.color: chip.modelData.selected ? surface.theme.accent : surface.theme.divider

                        Text {
                            id: chipLabel

                            anchors.centerIn: parent
                            text: chip.modelData.label
                            textFormat: Text.PlainText
                            color: chip.modelData.selected ? surface.theme.accent : surface.theme.inkSecondary
                            font: surface.theme.textFont("labelLarge")
                        }
                    }
                }
            }
        }

        PanelLoadingBars {
            objectName: "addConnectionLoading"
            visible: surface.sheet !== null && surface.sheet.searching
            theme: surface.theme
            noun: "matches"
        }

        Text {
            objectName: "addConnectionNoMatches"
            visible: surface.sheet !== null && !surface.sheet.searching && surface.sheet.rows.length === 0
            width: body.width
            text: "No matches, try a different search."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: surface.theme ? surface.theme.inkSecondary : "transparent"
            font: surface.theme ? surface.theme.textFont("bodySmall") : Qt.font({})
        }

        Column {
            objectName: "addConnectionMatches"
            visible: surface.sheet !== null && !surface.sheet.searching
            width: body.width

            Repeater {
                model: surface.sheet ? surface.sheet.rows : []

                delegate: Pressable {
                    id: matchRow

                    required property var modelData
                    required property int index

                    objectName: "match:" + matchRow.modelData.key
                    theme: surface.theme
                    width: body.width
                    height: Math.max(44, texts.implicitHeight + 12)
                    borderRadius: 8
                    hoverColor: surface.theme.surfaceSunken
                    enabled: !surface.sheet.busy
                    label: matchRow.modelData.accessibleLabel
                    onActivated: surface.sheet.connectTo(matchRow.index)

                    Item {
                        width: matchRow.width
                        height: matchRow.height

                        Text {
                            id: kindIcon

                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: surface.theme.iconText(matchRow.modelData.icon)
                            textFormat: Text.PlainText
                            font.family: surface.theme.iconFontFamily
                            font.pixelSize: 18
                            color: matchRow.modelData.color
                        }
                        Column {
                            id: texts

                            anchors.left: kindIcon.right
                            anchors.leftMargin: 12
                            anchors.right: trailing.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter

                            Text {
                                width: texts.width
                                text: matchRow.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: surface.theme.ink
                                font: surface.theme.textFont("rowTitle")
                            }
                            Text {
                                width: texts.width
                                text: matchRow.modelData.kindLabel
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: surface.theme.inkTertiary
                                font: surface.theme.textFont("caption")
                            }
                        }
                        Text {
                            id: trailing

                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: ControlIcons.add
                            textFormat: Text.PlainText
                            font.family: surface.theme.iconFontFamily
                            font.pixelSize: 16
                            color: surface.theme.inkTertiary
                        }
                    }
                }
            }
        }
    }
}
