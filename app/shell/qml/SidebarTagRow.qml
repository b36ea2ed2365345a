import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A most-used tag of the sidebar: its colour dot and name, then its usage count, which gives way to
// the actions button while hovered.
Item {
    id: row

    required property var entry
    // Whether the row's page (or one below it) is shown.
    required property bool selected
    required property WindowTheme theme
    // False: the row has no menu yet, and no actions button.
    property bool offersMenu: false
    readonly property var fonts: theme.fonts
    readonly property bool hovered: hover.hovered

    signal tapped
    // Window coordinates: the pointer, or the row's bottom-left corner for the actions button.
    signal menuRequested(rect anchor)

    objectName: "sidebarTagRow_" + entry.id
    height: Math.max(34, label.implicitHeight + 6) + 2
    Accessible.role: Accessible.Button
    Accessible.name: entry.name
    activeFocusOnTab: true
    Accessible.onPressAction: row.tapped()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            row.tapped();
            event.accepted = true;
        } else if (row.offersMenu && RowKeys.action(event.key, event.modifiers, false) === "contextMenu") {
            // The Menu key or Shift+F10: the actions menu under the row.
            const at = row.mapToItem(null, 0, 0);
            row.menuRequested(Qt.rect(at.x, at.y, row.width, row.height));
            event.accepted = true;
        }
    }

    FocusRing {
        theme: row.theme
        shown: row.activeFocus
    }
    Accessible.selected: row.selected

    HoverHandler {
        id: hover
    }

    Rectangle {
        x: 28
        y: 1
        width: row.width - 28 - 12
        height: row.height - 2
        radius: 8
        color: row.selected ? row.theme.selectionFill : (mouse.containsMouse ? row.theme.hoverOverlay : "transparent")

        Rectangle {
            id: dot

            x: 12
            width: 8
            height: 8
            radius: 4
            anchors.verticalCenter: parent.verticalCenter
            color: row.entry.color
        }

        Text {
            id: label

            anchors.left: dot.right
            anchors.leftMargin: 10
            anchors.right: trailing.left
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
            id: mouse

            function openAt(x: real, y: real) {
                const at = mapToItem(null, x, y);
                row.menuRequested(Qt.rect(at.x, at.y, 0, 0));
            }

            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: row.offersMenu ? Qt.LeftButton | Qt.RightButton : Qt.LeftButton
            onClicked: mouseEvent => {
                if (mouseEvent.button === Qt.RightButton)
                    openAt(mouseEvent.x, mouseEvent.y);
                else
                    row.tapped();
            }
            onPressAndHold: mouseEvent => {
                if (row.offersMenu)
                    openAt(mouseEvent.x, mouseEvent.y);
            }
        }

        // The count and the actions button share one clipped cell.
        Item {
            id: trailing

            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 24
            clip: true

            Text {
                objectName: "sidebarTagUsage_" + row.entry.id
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: row.entry.usage
                textFormat: Text.PlainText
                font.family: row.fonts.rowTitle.family
                font.pixelSize: 12
                color: row.theme.inkSecondary
                opacity: row.hovered && row.offersMenu ? 0 : 1

                Behavior on opacity {
                    NumberAnimation {
                        duration: 150
                    }
                }
            }

            Rectangle {
                objectName: "sidebarTagActions_" + row.entry.id
                anchors.fill: parent
                radius: 6
                visible: row.offersMenu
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
                        const at = row.mapToItem(null, 0, row.height);
                        row.menuRequested(Qt.rect(at.x, at.y, 0, 0));
                    }
                }

                ToolTip.visible: actionsMouse.containsMouse
                ToolTip.text: row.entry.name + " actions"
            }
        }
    }
}
