pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// The compact window's bottom bar: equal-width slots from the model, each with its icon, badge and
// short label, and in edit mode the rocking slots, their remove badges and "Done". What a tap, an
// edit gesture or a removal does is the model's.
Rectangle {
    id: bar

    required property BottomBarModel model
    required property WindowTheme theme
    // The theme\'s text styles by name.
    readonly property var fonts: theme.fonts
    readonly property int slotCount: model.slotItems.length

    objectName: "bottomBar"
    height: ShellMetrics.bottomBarHeight
    color: theme.surface

    Rectangle {
        width: parent.width
        height: 1
        color: bar.theme.divider
    }

    // A slot's icon with its badge over the short label; the slot and its dragged copy both draw it.
    component SlotContent: Column {
        id: slotContent

        required property var item
        required property real slotWidth
        // Inline components do not see the bar's ids.
        required property WindowTheme theme
        readonly property var fonts: theme.fonts
        readonly property bool highlighted: item.highlighted

        spacing: 2

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 22
            text: ShellMetrics.iconText(slotContent.highlighted ? slotContent.item.selectedIcon
                                                                : slotContent.item.icon)
            textFormat: Text.PlainText
            color: slotContent.highlighted ? slotContent.theme.primary : slotContent.theme.inkTertiary

            Rectangle {
                objectName: "slotBadge"
                visible: slotContent.item.badgeCount > 0
                x: parent.width - width / 2
                y: -2
                width: Math.max(height, badgeText.implicitWidth + 8)
                height: 16
                radius: height / 2
                color: slotContent.theme.primary

                Text {
                    id: badgeText

                    anchors.centerIn: parent
                    text: slotContent.item.badgeCount
                    textFormat: Text.PlainText
                    font: slotContent.fonts.badgeLabel
                    color: slotContent.theme.surface
                }
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, slotContent.slotWidth - 8)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: slotContent.item.shortLabel
            textFormat: Text.PlainText
            font: slotContent.theme.textFont("micro", { weight: slotContent.highlighted ? Font.Bold : Font.Medium, letterSpacing: -0.055 })
            color: slotContent.highlighted ? slotContent.theme.ink : slotContent.theme.inkSecondary
        }
    }

    Row {
        id: slotRow

        y: 1
        width: parent.width - (done.visible ? done.width + 12 : 0)
        height: parent.height - 1

        Repeater {
            model: bar.model.slotItems

            delegate: Item {
                id: slot

                required property var modelData
                required property int index
                readonly property bool highlighted: modelData.highlighted
                // Only slots of the stored order rock, drag and take drops; a padded one stays put.
                readonly property bool movable: modelData.editMode && modelData.hasPosition
                readonly property bool rocks: movable && !bar.theme.reducedMotion
                property bool dragging: false
                // The rocking's progress; the content turns by (t × 2 − 1) × 0.025 radians.
                property real rock: modelData.oddIndex ? 0.5 : 0

                objectName: "bottomSlot_" + modelData.destination
                width: slotRow.width / bar.slotCount
                height: slotRow.height
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.selected: highlighted

                onMovableChanged: if (!movable) dragging = false

                SequentialAnimation on rock {
                    running: slot.rocks
                    loops: Animation.Infinite
                    onRunningChanged: if (!running) slot.rock = 0
                    NumberAnimation {
                        to: 1
                        duration: ShellMetrics.rockDurationMs
                    }
                    NumberAnimation {
                        to: 0
                        duration: ShellMetrics.rockDurationMs
                    }
                }

                // The hover highlight while another slot of the order is dragged over this one.
                Rectangle {
                    objectName: "dropHighlight"
                    visible: dropArea.containsDrag && dropArea.accepting
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 10
                    color: Qt.rgba(bar.theme.primary.r, bar.theme.primary.g, bar.theme.primary.b, 0.14)
                    border.width: 1.5
                    border.color: bar.theme.primary
                }

                SlotContent {
                    id: content

                    anchors.centerIn: parent
                    item: slot.modelData
                    slotWidth: slot.width
                    theme: bar.theme
                    opacity: slot.dragging ? ShellMetrics.draggedSlotOpacity : 1
                    rotation: (slot.rock * 2 - 1) * ShellMetrics.rockRadians * 180 / Math.PI
                              * (slot.rocks ? 1 : 0)
                }

                // The dragged copy: the slot's content at the slot's width, following the pointer
                // along the bar above the other slots.
                Item {
                    id: dragCopy

                    objectName: "dragCopy_" + slot.modelData.destination
                    readonly property string destination: slot.modelData.destination

                    parent: bar
                    z: 10
                    visible: slot.dragging
                    width: slot.width
                    height: slot.height
                    Drag.active: slot.dragging
                    Drag.keys: ["bottomBarSlot"]
                    Drag.source: dragCopy
                    Drag.hotSpot.x: width / 2
                    Drag.hotSpot.y: height / 2

                    // Lifted off the bar so that it reads over the slot beneath it.
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 10
                        color: bar.theme.surface
                        border.width: 1
                        border.color: bar.theme.divider
                    }

                    SlotContent {
                        anchors.centerIn: parent
                        item: slot.modelData
                        slotWidth: slot.width
                        theme: bar.theme
                    }
                }

                DropArea {
                    id: dropArea

                    property bool accepting: false

                    anchors.fill: parent
                    keys: ["bottomBarSlot"]
                    onEntered: drag => {
                        accepting = bar.model.acceptsDrop(slot.index, drag.source.destination);
                        drag.accepted = accepting;
                    }
                    onExited: accepting = false
                    onDropped: drop => {
                        accepting = false;
                        bar.model.dropOnSlot(slot.index, drop.source.destination);
                    }
                }

                MouseArea {
                    id: slotArea

                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    pressAndHoldInterval: slot.movable ? ShellMetrics.dragHoldMs
                                                       : ShellMetrics.editGestureHoldMs
                    // Where in the slot the pointer took hold: the copy keeps it under the pointer.
                    property real grabX: 0

                    onClicked: mouse => {
                        if (mouse.button === Qt.RightButton)
                            bar.model.editMode = true;
                        else
                            bar.model.tapSlot(slot.index);
                    }
                    onPressAndHold: mouse => {
                        if (!slot.movable) {
                            bar.model.editMode = true;
                            return;
                        }
                        const at = slot.mapToItem(bar, 0, 0);
                        grabX = mouse.x;
                        dragCopy.x = at.x;
                        // Lifted a little, so the highlight of the slot beneath shows.
                        dragCopy.y = at.y - 10;
                        slot.dragging = true;
                    }
                    onPositionChanged: mouse => {
                        if (!slot.dragging)
                            return;
                        const at = mapToItem(bar, mouse.x, mouse.y);
                        dragCopy.x = Math.max(0, Math.min(bar.width - dragCopy.width, at.x - grabX));
                    }
                    onReleased: {
                        if (!slot.dragging)
                            return;
                        dragCopy.Drag.drop();
                        slot.dragging = false;
                    }
                    onCanceled: slot.dragging = false
                }

                Rectangle {
                    objectName: "removeBadge_" + slot.modelData.destination
                    visible: slot.movable && slot.modelData.canRemove
                    // At the slot's corner rather than the icon's, so that its touch area leaves the
                    // icon free to be held and dragged.
                    x: 4
                    y: 2
                    width: 18
                    height: 18
                    radius: 9
                    color: bar.theme.ink
                    border.width: 1.5
                    border.color: bar.theme.surface
                    Accessible.role: Accessible.Button
                    Accessible.name: "Remove " + slot.modelData.shortLabel

                    Text {
                        anchors.centerIn: parent
                        font.family: ShellMetrics.iconFontFamily
                        font.pixelSize: 11
                        text: ShellMetrics.closeIcon
                        textFormat: Text.PlainText
                        color: bar.theme.background
                    }

                    MouseArea {
                        anchors.centerIn: parent
                        width: 44
                        height: 44
                        onClicked: bar.model.removeSlot(slot.index)
                    }
                }
            }
        }
    }

    Rectangle {
        id: done

        objectName: "bottomBarDone"
        visible: bar.model.editMode
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: doneText.implicitWidth + 20
        height: 44
        color: "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: doneText.text

        Text {
            id: doneText

            anchors.centerIn: parent
            text: ShellMetrics.doneText
            textFormat: Text.PlainText
            font: bar.fonts.panelTitle
            color: bar.theme.primary
        }

        MouseArea {
            anchors.fill: parent
            onClicked: bar.model.editMode = false
        }
    }
}
