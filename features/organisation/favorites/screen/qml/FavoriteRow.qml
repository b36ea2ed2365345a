pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One favourite: the reorder handle (shown while hovered), the kind's tinted tile, the name over the
// kind. A click or Enter opens it, a secondary click or the menu key opens its menu, Delete or a
// swipe towards the start removes it, Alt+Up and Alt+Down move it; pressed and held (or dragged by
// the handle) it lifts and follows the pointer until dropped.
FocusableListRow {
    id: row

    required property string key
    required property string name
    required property string kindLabel
    required property int kindGlyph
    required property string kindColor
    required property bool completed
    required property bool canMoveUp
    required property bool canMoveDown
    // Set by the list while this row is carried.
    property bool lifted: false
    readonly property bool hovered: pointer.containsMouse || handleArea.containsMouse
    // How far the row has been swiped towards the start (0 or less).
    property real swipeOffset: 0
    readonly property bool swipeArmed: -row.swipeOffset > row.width * 0.4

    // Drag by the handle, or anywhere after press and hold: the pointer's height in the window.
    signal liftRequested(real pointerY)
    signal liftMoved(real pointerY)
    signal liftReleased()
    signal opened()
    signal removeRequested()

    objectName: "favoriteRow_" + row.key
    height: 60
    borderRadius: 10
    onActivated: row.opened()
    onDeleteRequested: row.removeRequested()

    // Revealed by the swipe: the red band with its delete icon at the end.
    SwipeActionBackground {
        objectName: "dismiss-" + row.key
        anchors.fill: parent
        visible: row.swipeOffset < 0
        theme: row.theme
        color: row.theme.error
        icon: 0xE1BB
        alignment: Qt.AlignRight
        armed: row.swipeArmed
        radius: 10
    }

    Rectangle {
        id: body

        x: row.swipeOffset
        width: row.width
        height: row.height
        radius: 10
        color: row.lifted ? row.theme.surfaceRaised
             : row.hovered ? row.theme.hoverOverlay : (row.swipeOffset < 0 ? row.theme.background : "transparent")
        scale: row.lifted ? 1.03 : 1.0
        border.width: row.lifted ? 1 : 0
        border.color: row.theme.border

        Behavior on color {
            ColorAnimation { duration: 100 }
        }
        Behavior on scale {
            enabled: !row.theme.reducedMotion

            // The lift: a quick spring of mass 1 that settles without bouncing.
            SpringAnimation { mass: 1; spring: 10; damping: 0.5; epsilon: 0.001 }
        }

        MouseArea {
            id: pointer

            objectName: "favoriteRowPointer"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            pressAndHoldInterval: 400
            property real pressX: 0
            property bool carrying: false
            property bool swiping: false

            onPressed: mouse => {
                pointer.pressX = mouse.x;
                pointer.carrying = false;
                pointer.swiping = false;
                row.forceActiveFocus();
            }
            onPressAndHold: mouse => {
                if (mouse.button !== Qt.LeftButton || pointer.swiping)
                    return;
                pointer.carrying = true;
                row.liftRequested(pointer.mapToItem(null, mouse.x, mouse.y).y);
            }
            onPositionChanged: mouse => {
                if (!pointer.pressed)
                    return;
                if (pointer.carrying) {
                    row.liftMoved(pointer.mapToItem(null, mouse.x, mouse.y).y);
                    return;
                }
                const dx = mouse.x - pointer.pressX;
                if (pointer.swiping || dx < -12) {
                    pointer.swiping = true;
                    row.swipeOffset = Math.min(0, dx);
                }
            }
            onReleased: mouse => {
                if (pointer.carrying) {
                    pointer.carrying = false;
                    row.liftReleased();
                    return;
                }
                if (pointer.swiping) {
                    const armed = row.swipeArmed;
                    row.swipeOffset = 0;
                    pointer.swiping = false;
                    if (armed)
                        row.removeRequested();
                    return;
                }
            }
            onClicked: mouse => {
                if (mouse.button === Qt.RightButton)
                    row.contextMenuRequested(pointer.mapToItem(null, mouse.x, mouse.y));
                else
                    row.opened();
            }
        }

        Text {
            id: handle

            objectName: "favoriteReorderHandle"
            x: 4
            width: 20
            height: body.height
            opacity: row.hovered || row.lifted ? 1 : 0
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: ControlIcons.icon(0xE207)
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 18
            color: row.theme.inkTertiary
            Accessible.role: Accessible.Button
            Accessible.name: "Reorder favorite"

            Behavior on opacity {
                NumberAnimation { duration: 100 }
            }

            MouseArea {
                id: handleArea

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.OpenHandCursor
                onPressed: mouse => row.liftRequested(handleArea.mapToItem(null, mouse.x, mouse.y).y)
                onPositionChanged: mouse => {
                    if (handleArea.pressed)
                        row.liftMoved(handleArea.mapToItem(null, mouse.x, mouse.y).y);
                }
                onReleased: row.liftReleased()
            }
        }

        Rectangle {
            id: tile

            objectName: "favoriteKindTile"
            x: 28
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 10
            color: Qt.alpha(row.kindColor, 0.12)

            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: ControlIcons.icon(row.kindGlyph)
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 20
                color: row.kindColor
            }
        }

        Column {
            x: tile.x + tile.width + 12
            width: body.width - x - 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "favoriteName"
                width: parent.width
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: row.theme.textFont("rowTitle", { strikeout: row.completed })
                color: row.completed ? row.theme.inkMuted : row.theme.ink
            }
            Text {
                objectName: "favoriteKind"
                width: parent.width
                text: row.kindLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: row.theme.textFont("caption")
                color: row.theme.inkSecondary
            }
        }
    }
}
