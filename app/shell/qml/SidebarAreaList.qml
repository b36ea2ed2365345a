pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// The areas of the wide sidebar with their projects. Drop slot i sits above the i-th area (the last
// below all); dropping a dragged area on one hands both to the model, which reorders.
Column {
    id: list

    required property SidebarModel model
    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts

    component DropSlot: DropArea {
        id: slot

        required property int slotIndex

        objectName: "areaDropSlot_" + slotIndex
        width: list.width
        height: 6
        keys: ["quellory/area"]
        onDropped: drop => {
            list.model.dropArea(drop.source.areaId, slot.slotIndex);
            drop.accept();
        }

        Rectangle {
            x: 10
            width: parent.width - 20
            height: 2
            anchors.verticalCenter: parent.verticalCenter
            radius: 1
            color: list.theme.primary
            visible: slot.containsDrag
        }
    }

    DropSlot {
        slotIndex: 0
    }

    Repeater {
        model: list.model.areaRows

        delegate: Column {
            id: areaBlock

            required property var modelData
            required property int index

            width: list.width

            Rectangle {
                id: areaRow

                readonly property string areaId: areaBlock.modelData.id

                objectName: "areaRow_" + areaId
                width: list.width
                height: list.theme.rowHeight
                radius: 6
                color: areaBlock.modelData.active ? list.theme.selectionFill
                                                  : (areaMouse.containsMouse ? list.theme.hoverOverlay : "transparent")
                Accessible.role: Accessible.Button
                Accessible.name: areaBlock.modelData.name
                Drag.active: dragHandler.active
                Drag.keys: ["quellory/area"]
                Drag.source: areaRow
                Drag.hotSpot.y: height / 2

                Text {
                    id: areaIcon

                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: areaBlock.modelData.iconFont
                    font.pixelSize: 18
                    text: areaBlock.modelData.iconText
                    textFormat: Text.PlainText
                    color: areaBlock.modelData.color !== "" ? areaBlock.modelData.color : list.theme.inkSecondary
                }

                Text {
                    anchors.left: areaIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: areaBlock.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: list.fonts.rowTitle
                    color: list.theme.ink
                }

                MouseArea {
                    id: areaMouse

                    // The area menu at the pointer: a zero-size rectangle there.
                    function openMenu(x: real, y: real) {
                        const at = mapToItem(null, x, y);
                        list.model.openAreaMenu(areaRow.areaId, Qt.rect(at.x, at.y, 0, 0), false);
                    }

                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: mouseEvent => {
                        if (mouseEvent.button === Qt.RightButton)
                            openMenu(mouseEvent.x, mouseEvent.y);
                        else
                            list.model.openRoute(areaBlock.modelData.route);
                    }
                    onPressAndHold: mouseEvent => openMenu(mouseEvent.x, mouseEvent.y)
                }

                DragHandler {
                    id: dragHandler

                    xAxis.enabled: false
                    onActiveChanged: {
                        if (!active) {
                            areaRow.Drag.drop();
                            areaRow.y = 0;
                        }
                    }
                }
            }

            Repeater {
                model: areaBlock.modelData.projects

                delegate: SidebarProjectRow {
                    required property var modelData

                    width: list.width
                    entry: modelData
                    theme: list.theme
                    onTapped: list.model.openRoute(modelData.route)
                }
            }

            DropSlot {
                slotIndex: areaBlock.index + 1
            }
        }
    }

    Rectangle {
        objectName: "addAreaButton"
        x: 12
        width: list.width - 24
        height: Math.max(addGlyph.implicitHeight, addText.implicitHeight) + 16
        radius: 8
        color: addMouse.containsMouse ? list.theme.hoverOverlay : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: addText.text

        // An add glyph, then the label, 12 in from the left.
        Text {
            id: addGlyph

            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: ShellMetrics.iconText(0xF537)
            textFormat: Text.PlainText
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 16
            color: list.theme.inkSecondary
        }

        Text {
            id: addText

            anchors.left: addGlyph.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "Add area"
            font: list.fonts.bodyMedium
            color: addMouse.containsMouse ? list.theme.ink : list.theme.inkSecondary
        }

        MouseArea {
            id: addMouse

            anchors.fill: parent
            hoverEnabled: true
            onClicked: list.model.createArea()
        }
    }
}
