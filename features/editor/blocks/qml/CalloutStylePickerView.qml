pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Editor.Blocks
import Quellory.Ui.Theme

// The overlay content "CalloutStylePicker": a callout's three type chips, then its eight emoji. A tap
// writes the callout and the picker closes from C++; the host gives `content`, whose "sheet" is the
// CalloutStylePicker.
Rectangle {
    id: sheetView

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property CalloutStylePicker picker: sheetView.content && sheetView.content.sheet
                                                 ? sheetView.content.sheet as CalloutStylePicker : null
    readonly property color brand: "#E2725B"

    implicitWidth: 360
    implicitHeight: Math.min(body.implicitHeight + 32, 480)
    width: implicitWidth
    height: implicitHeight
    radius: 12
    color: sheetView.theme ? sheetView.theme.surfaceRaised : "white"
    border.width: 1
    border.color: sheetView.theme ? sheetView.theme.border : "grey"

    Flickable {
        anchors.fill: parent
        anchors.margins: 16
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body

            visible: sheetView.picker !== null && sheetView.theme !== null
            width: parent.width
            spacing: 12

            Flow {
                width: body.width
                spacing: 8

                Repeater {
                    model: sheetView.picker ? sheetView.picker.typeChips : []

                    delegate: Rectangle {
                        id: chip

                        required property var modelData

                        objectName: "calloutTypeChip_" + chip.modelData.name
                        width: chipRow.implicitWidth + 24
                        height: chipRow.implicitHeight + 16
                        radius: 8
                        color: chip.modelData.selected ? Qt.alpha(chip.modelData.color, 0.15) : "transparent"
                        border.width: 1
                        border.color: Qt.alpha(chip.modelData.color, chip.modelData.selected ? 0.6 : 0.2)
                        Accessible.role: Accessible.Button
                        Accessible.name: chip.modelData.caption

                        Row {
                            id: chipRow

                            x: 12
                            y: 8
                            spacing: 6

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.iconText
                                textFormat: Text.PlainText
                                font.family: sheetView.picker.iconFont
                                font.pointSize: 16
                                color: chip.modelData.color
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.caption
                                textFormat: Text.PlainText
                                font: sheetView.theme.textFont("labelMedium")
                                color: chip.modelData.color
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: sheetView.picker.chooseType(chip.modelData.name)
                        }
                    }
                }
            }

            Flow {
                width: body.width
                spacing: 4

                Repeater {
                    model: sheetView.picker ? sheetView.picker.emojiCells : []

                    delegate: Rectangle {
                        id: cell

                        required property var modelData
                        required property int index

                        objectName: "calloutEmojiCell_" + cell.index
                        width: 44
                        height: 44
                        radius: 8
                        color: cell.modelData.selected ? Qt.alpha(sheetView.brand, 0.15) : "transparent"
                        Accessible.role: Accessible.Button
                        Accessible.name: cell.modelData.emoji

                        Text {
                            anchors.centerIn: parent
                            width: 40
                            horizontalAlignment: Text.AlignHCenter
                            text: cell.modelData.emoji
                            textFormat: Text.PlainText
                            font.pointSize: 22
                            fontSizeMode: Text.HorizontalFit
                            // For an emoji drawn as text rather than in colour.
                            color: sheetView.theme.ink
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: sheetView.picker.chooseEmoji(cell.modelData.emoji)
                        }
                    }
                }
            }
        }
    }
}
