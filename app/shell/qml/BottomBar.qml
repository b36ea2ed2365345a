pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell

// The compact window's bottom bar: equal-width slots from the model, each with its icon, badge and
// short label, and in edit mode the rocking slots, their remove badges and "Done". What a tap, an
// edit gesture or a removal does is the model's.
Rectangle {
    id: bar

    required property BottomBarModel model
    required property ShellTheme theme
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
                readonly property bool rocks: modelData.editMode && modelData.hasPosition
                                              && !bar.theme.reducedMotion
                // The rocking's progress; the content turns by (t × 2 − 1) × 0.025 radians.
                property real rock: modelData.oddIndex ? 0.5 : 0

                objectName: "bottomSlot_" + modelData.destination
                width: slotRow.width / bar.slotCount
                height: slotRow.height
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.selected: highlighted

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

                Column {
                    id: content

                    anchors.centerIn: parent
                    spacing: 2
                    rotation: (slot.rock * 2 - 1) * ShellMetrics.rockRadians * 180 / Math.PI
                              * (slot.rocks ? 1 : 0)

                    Text {
                        id: icon

                        anchors.horizontalCenter: parent.horizontalCenter
                        font.family: ShellMetrics.iconFontFamily
                        font.pixelSize: 22
                        text: ShellMetrics.iconText(slot.highlighted ? slot.modelData.selectedIcon
                                                                     : slot.modelData.icon)
                        color: slot.highlighted ? bar.theme.primary : bar.theme.inkTertiary

                        Rectangle {
                            objectName: "slotBadge"
                            visible: slot.modelData.badgeCount > 0
                            x: parent.width - width / 2
                            y: -2
                            width: Math.max(height, badgeText.implicitWidth + 8)
                            height: 16
                            radius: height / 2
                            color: bar.theme.primary

                            Text {
                                id: badgeText

                                anchors.centerIn: parent
                                text: slot.modelData.badgeCount
                                font: bar.fonts.badgeLabel
                                color: bar.theme.surface
                            }
                        }
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, slot.width - 8)
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: slot.modelData.shortLabel
                        font.pixelSize: 11
                        font.weight: slot.highlighted ? Font.Bold : Font.Medium
                        font.letterSpacing: -0.055
                        color: slot.highlighted ? bar.theme.ink : bar.theme.inkSecondary
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: mouse => {
                        if (mouse.button === Qt.RightButton)
                            bar.model.editMode = true;
                        else
                            bar.model.tapSlot(slot.index);
                    }
                    onPressAndHold: bar.model.editMode = true
                }

                Rectangle {
                    objectName: "removeBadge_" + slot.modelData.destination
                    visible: slot.modelData.editMode && slot.modelData.canRemove && slot.modelData.hasPosition
                    x: content.x - 4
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
            font.pixelSize: 13
            font.bold: true
            color: bar.theme.primary
        }

        MouseArea {
            anchors.fill: parent
            onClicked: bar.model.editMode = false
        }
    }
}
