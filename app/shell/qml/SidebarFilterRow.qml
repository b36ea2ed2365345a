import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A saved filter of the sidebar: its colour dot and name in a tile, the actions button while hovered,
// and a grip to drag it to another place in the list.
Item {
    id: row

    required property var entry
    // Whether the row's page (or one below it) is shown.
    required property bool selected
    required property WindowTheme theme
    readonly property var fonts: theme.fonts
    readonly property string filterId: entry.id
    readonly property string filterName: entry.name
    readonly property bool hovered: hover.hovered
    property bool dragging: false

    signal tapped
    // The actions menu: at the row's rectangle (the button) or at the pointer (secondary click, long
    // press); window coordinates.
    signal menuRequested(rect anchor)
    signal dragStarted

    objectName: "sidebarFilterRow_" + entry.id
    height: Math.max(34, label.implicitHeight + 6) + 2
    opacity: dragging ? 0.5 : 1
    Accessible.role: Accessible.Button
    Accessible.name: entry.name
    activeFocusOnTab: true
    Accessible.onPressAction: row.tapped()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            row.tapped();
            event.accepted = true;
        } else if (RowKeys.action(event.key, event.modifiers, false) === "contextMenu") {
            // The Menu key or Shift+F10: the actions menu under the row.
            const at = row.mapToItem(null, tile.x, 0);
            row.menuRequested(Qt.rect(at.x, at.y, tile.width, row.height));
            event.accepted = true;
        }
    }

    FocusRing {
        theme: row.theme
        shown: row.activeFocus
    }
    Accessible.selected: row.selected
    Drag.active: grip.active
    Drag.keys: ["quellory/filter"]
    Drag.source: row
    Drag.hotSpot.y: height / 2

    Behavior on opacity {
        NumberAnimation {
            duration: 150
        }
    }

    HoverHandler {
        id: hover
    }

    Rectangle {
        id: tile

        x: 28
        y: 1
        width: row.width - 28 - 12
        height: row.height - 2
        radius: 8
        color: row.selected ? row.theme.selectionFill : (tileMouse.containsMouse ? row.theme.hoverOverlay : "transparent")

        Rectangle {
            id: dot

            x: 12
            width: 8
            height: 8
            radius: 4
            anchors.verticalCenter: parent.verticalCenter
            // The drawer's and sidebar's selected dot, whatever the filter's colour.
            color: row.selected ? "#E2725B" : (row.entry.color !== "" ? row.entry.color : row.theme.inkMuted)
        }

        Text {
            id: label

            anchors.left: dot.right
            anchors.leftMargin: 10
            anchors.right: actions.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: row.entry.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: row.fonts.rowTitle.family
            font.pixelSize: row.fonts.rowTitle.pixelSize
            font.bold: row.selected
            color: row.theme.ink
        }

        MouseArea {
            id: tileMouse

            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouseEvent => {
                if (mouseEvent.button === Qt.RightButton) {
                    const at = mapToItem(null, mouseEvent.x, mouseEvent.y);
                    row.menuRequested(Qt.rect(at.x, at.y, 0, 0));
                } else {
                    row.tapped();
                }
            }
            onPressAndHold: mouseEvent => {
                const at = mapToItem(null, mouseEvent.x, mouseEvent.y);
                row.menuRequested(Qt.rect(at.x, at.y, 0, 0));
            }
        }

        Rectangle {
            id: actions

            objectName: "sidebarFilterActions_" + row.entry.id
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 6
            opacity: row.hovered ? 1 : 0
            enabled: opacity > 0
            color: actionsMouse.containsMouse ? row.theme.hoverOverlay : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: row.entry.name + " actions"

            Behavior on opacity {
                NumberAnimation {
                    duration: 150
                }
            }

            Text {
                anchors.centerIn: parent
                font.family: ShellMetrics.iconFontFamily
                font.pixelSize: 16
                // The font's more_horiz glyph.
                text: "\ue5d3"
                textFormat: Text.PlainText
                color: row.theme.inkSecondary
            }

            MouseArea {
                id: actionsMouse

                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    const at = row.mapToItem(null, 0, 0);
                    row.menuRequested(Qt.rect(at.x, at.y, row.width, row.height));
                }
            }

            ToolTip.visible: actionsMouse.containsMouse
            ToolTip.text: row.entry.name + " actions"
        }
    }

    // The grip, left of the tile: shown while hovered and not dragging.
    Item {
        id: handle

        objectName: "sidebarFilterGrip_" + row.entry.id
        x: 9
        width: 16
        height: row.height
        opacity: row.hovered && !row.dragging ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: 120
            }
        }

        Text {
            anchors.centerIn: parent
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 16
            // The font's drag_indicator glyph.
            text: "\ue945"
            textFormat: Text.PlainText
            color: row.theme.inkTertiary
        }

        HoverHandler {
            cursorShape: Qt.OpenHandCursor
        }

        DragHandler {
            id: grip

            target: row
            xAxis.enabled: false
            onActiveChanged: {
                if (active) {
                    row.dragging = true;
                    row.dragStarted();
                } else {
                    row.Drag.drop();
                    row.dragging = false;
                    row.y = 0;
                }
            }
        }
    }
}
