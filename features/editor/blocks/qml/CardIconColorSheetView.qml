pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Editor.Blocks
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "CardIconColorSheet": an item card's icon grid and colour swatches under the
// title "Card icon & color" with "Done". Each tap is written to the card at once; the host gives
// `content`, whose "sheet" is the CardIconColorSheet, and Done closes the overlay from C++.
Rectangle {
    id: sheetView

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property CardIconColorSheet sheet: sheetView.content && sheetView.content.sheet
                                                ? sheetView.content.sheet as CardIconColorSheet : null

    implicitWidth: 420
    implicitHeight: Math.min(body.implicitHeight + 32, 560)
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

            visible: sheetView.sheet !== null && sheetView.theme !== null
            width: parent.width
            spacing: 0

            Item {
                width: body.width
                height: Math.max(titleText.implicitHeight, doneButton.height)

                Text {
                    id: titleText

                    objectName: "cardSheetTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheetView.sheet ? sheetView.sheet.title : ""
                    textFormat: Text.PlainText
                    color: sheetView.theme ? sheetView.theme.ink : "black"
                    font: sheetView.theme ? sheetView.theme.textFont("titleMedium", { weight: Font.Medium }) : Qt.font({})
                }
                Pressable {
                    id: doneButton

                    objectName: "cardSheetDone"
                    theme: sheetView.theme
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: doneText.implicitWidth + 24
                    height: 30
                    borderRadius: 8
                    hoverColor: sheetView.theme ? sheetView.theme.hoverOverlay : "transparent"
                    label: "Done"
                    onActivated: if (sheetView.sheet) sheetView.sheet.done()

                    Text {
                        id: doneText

                        x: (doneButton.width - implicitWidth) / 2
                        y: (doneButton.height - implicitHeight) / 2
                        text: "Done"
                        textFormat: Text.PlainText
                        color: sheetView.theme ? sheetView.theme.accent : "black"
                        font: sheetView.theme ? sheetView.theme.textFont("labelLarge") : Qt.font({})
                    }
                }
            }

            Item { width: 1; height: 12 }

            Text {
                text: "Icon"
                textFormat: Text.PlainText
                color: sheetView.theme ? sheetView.theme.inkSecondary : "grey"
                font: sheetView.theme ? sheetView.theme.textFont("micro") : Qt.font({})
            }

            Item { width: 1; height: 8 }

            Flow {
                width: body.width
                spacing: 8

                Repeater {
                    model: sheetView.sheet ? sheetView.sheet.iconCells : []

                    delegate: Rectangle {
                        id: cell

                        required property var modelData

                        objectName: "cardIconCell_" + modelData.codePoint
                        width: 40
                        height: 40
                        radius: 8
                        color: cell.modelData.selected ? Qt.alpha(sheetView.sheet.accent, 0.15)
                                                       : sheetView.theme.surfaceSunken
                        border.width: cell.modelData.selected ? 2 : 0
                        border.color: sheetView.sheet.accent
                        Accessible.role: Accessible.Button
                        Accessible.name: cell.modelData.label

                        Text {
                            anchors.centerIn: parent
                            text: cell.modelData.text
                            textFormat: Text.PlainText
                            color: cell.modelData.selected ? sheetView.sheet.accent : sheetView.theme.inkSecondary
                            font.family: sheetView.sheet.iconFont
                            font.pixelSize: 20
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: sheetView.sheet.chooseIcon(cell.modelData.codePoint)
                        }
                    }
                }
            }

            Item { width: 1; height: 16 }

            Text {
                text: "Color"
                textFormat: Text.PlainText
                color: sheetView.theme ? sheetView.theme.inkSecondary : "grey"
                font: sheetView.theme ? sheetView.theme.textFont("micro") : Qt.font({})
            }

            Item { width: 1; height: 8 }

            Flow {
                width: body.width
                spacing: 8

                Repeater {
                    model: sheetView.sheet ? sheetView.sheet.swatches : []

                    delegate: Rectangle {
                        id: swatch

                        required property var modelData

                        objectName: "cardColorSwatch_" + modelData.name
                        width: 28
                        height: 28
                        radius: 14
                        color: swatch.modelData.argb < 0 ? "transparent" : swatch.modelData.color
                        border.width: swatch.modelData.selected ? 2 : 1
                        border.color: swatch.modelData.selected ? sheetView.theme.ink : sheetView.theme.divider
                        Accessible.role: Accessible.Button
                        Accessible.name: swatch.modelData.name
                        ToolTip.visible: swatchMouse.containsMouse
                        ToolTip.delay: 500
                        ToolTip.text: swatch.modelData.name

                        // "No color": a slash across the empty circle.
                        Rectangle {
                            visible: swatch.modelData.argb < 0
                            anchors.centerIn: parent
                            width: 20
                            height: 1.5
                            rotation: -45
                            color: sheetView.theme.inkTertiary
                        }
                        // The selected swatch's mark.
                        Rectangle {
                            visible: swatch.modelData.selected && swatch.modelData.argb >= 0
                            anchors.centerIn: parent
                            width: 8
                            height: 8
                            radius: 4
                            color: "white"
                        }
                        MouseArea {
                            id: swatchMouse

                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: sheetView.sheet.chooseColor(swatch.modelData.argb)
                        }
                    }
                }
            }
        }
    }
}
