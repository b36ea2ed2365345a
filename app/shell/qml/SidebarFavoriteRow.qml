import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One favourite of the sidebar: its 16-pixel mark (own icon, leading emoji or the icon of its kind),
// its label (struck through and muted once the task is done), and, faded in while hovered, the star
// that takes it off the favourites when `removable`.
Item {
    id: row

    required property var entry
    required property WindowTheme theme
    property bool removable: false
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts
    readonly property bool hovered: mouse.containsMouse || removeMouse.containsMouse

    signal tapped
    signal removeRequested
    // A secondary click or a long press, at `pointer` (row coordinates).
    signal contextRequested(point pointer)

    objectName: "favoriteRow_" + entry.entityId
    implicitHeight: box.height + 2
    Accessible.role: Accessible.Button
    Accessible.name: entry.label
    activeFocusOnTab: true
    Accessible.onPressAction: row.tapped()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            row.tapped();
            event.accepted = true;
        } else if (RowKeys.action(event.key, event.modifiers, false) === "contextMenu") {
            // The Menu key or Shift+F10: the menu at the row's middle.
            row.contextRequested(Qt.point(row.width / 2, row.height / 2));
            event.accepted = true;
        }
    }

    FocusRing {
        theme: row.theme
        shown: row.activeFocus
    }
    Accessible.selected: entry.active

    // 28 in from the sidebar's edge (the list stands 8 in), 12 from its far side.
    Rectangle {
        id: box

        x: 20
        y: 1
        width: row.width - 24
        height: Math.max(34, label.implicitHeight + 6)
        radius: 8
        color: row.entry.active ? row.theme.accentTint : (row.hovered ? row.theme.hoverOverlay : "transparent")

        Text {
            id: mark

            x: 12
            width: 16
            horizontalAlignment: Text.AlignHCenter
            anchors.verticalCenter: parent.verticalCenter
            font.family: row.entry.markFont !== "" ? row.entry.markFont : row.fonts.rowTitle.family
            font.pixelSize: row.entry.markFont !== "" ? 16 : 14
            text: row.entry.markText
            textFormat: Text.PlainText
            color: row.entry.active ? row.entry.markColor
                 : row.entry.completed ? row.theme.inkMuted
                 : row.entry.markColor !== "" ? row.entry.markColor : row.theme.inkSecondary
            transform: Scale {
                origin.x: mark.width / 2
                xScale: row.entry.markMirrored && Qt.application.layoutDirection === Qt.RightToLeft ? -1 : 1
            }
        }

        Text {
            id: label

            objectName: "favoriteLabel"
            anchors.left: mark.right
            anchors.leftMargin: 10
            anchors.right: remove.visible ? remove.left : parent.right
            anchors.rightMargin: remove.visible ? 4 : 12
            anchors.verticalCenter: parent.verticalCenter
            text: row.entry.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: row.theme.textFont("rowTitle", {
                weight: row.entry.active ? Font.Bold : Font.Medium,
                strikeout: row.entry.completed === true
            })
            color: row.entry.completed ? row.theme.inkMuted : row.theme.ink
        }

        MouseArea {
            id: mouse

            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouseEvent => {
                if (mouseEvent.button === Qt.RightButton)
                    row.contextRequested(Qt.point(mouseEvent.x + box.x, mouseEvent.y + box.y));
                else
                    row.tapped();
            }
            onPressAndHold: mouseEvent => row.contextRequested(Qt.point(mouseEvent.x + box.x, mouseEvent.y + box.y))
        }

        Rectangle {
            id: remove

            objectName: "removeFavorite_" + row.entry.entityId
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            width: row.theme.rowHeight
            height: row.theme.rowHeight
            radius: 6
            opacity: row.removable && row.hovered ? 1 : 0
            visible: opacity > 0
            color: removeMouse.containsMouse ? row.theme.hoverOverlay : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: row.entry.removeLabel ?? ""
            activeFocusOnTab: true
            Accessible.onPressAction: row.removeRequested()
            Keys.onPressed: event => {
                if (FocusSteps.presses(event.key, event.modifiers)) {
                    row.removeRequested();
                    event.accepted = true;
                }
            }

            FocusRing {
                theme: row.theme
                shown: remove.activeFocus
            }

            Behavior on opacity {
                NumberAnimation { duration: 150 }
            }

            // The filled star: the favourites' mark.
            Text {
                anchors.centerIn: parent
                font.family: ShellMetrics.iconFontFamily
                font.pixelSize: 14
                text: ShellMetrics.iconText(58877)
                textFormat: Text.PlainText
                color: row.theme.warning
            }

            MouseArea {
                id: removeMouse

                anchors.fill: parent
                hoverEnabled: true
                onClicked: row.removeRequested()
            }

            ToolTip.visible: removeMouse.containsMouse
            ToolTip.text: row.entry.removeLabel ?? ""
        }
    }
}
