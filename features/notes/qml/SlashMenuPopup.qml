pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Notes
import Quellory.Ui.Theme

// The "/" menu's list under (or, near the window's bottom, above) the caret: section titles, the
// block kinds that match the query, the highlighted one marked. The editor keeps the keys: the
// menu never takes the focus.
Popup {
    id: popup

    // None until the note has loaded.
    required property EditorSlashMenu menu
    required property WindowTheme theme
    // The caret of the block the "/" was typed in, in the overlay's coordinates.
    property rect caret: Qt.rect(0, 0, 0, 0)

    readonly property int itemCount: popup.menu ? popup.menu.itemCount : 0
    readonly property real overlayWidth: parent ? parent.width : 0
    readonly property real overlayHeight: parent ? parent.height : 0
    readonly property bool below: popup.overlayHeight - (popup.caret.y + popup.caret.height) >= 346

    parent: Overlay.overlay
    visible: popup.menu !== null && popup.menu.open
    focus: false
    modal: false
    closePolicy: Popup.CloseOnPressOutside
    padding: 0
    width: 300
    height: Math.min(340, content.implicitHeight)
    x: Math.max(8, Math.min(popup.caret.x, popup.overlayWidth - 300 - 8))
    y: popup.below ? popup.caret.y + popup.caret.height + 6
                   : popup.overlayHeight - Math.max(8, Math.min(popup.overlayHeight - popup.caret.y + 6, popup.overlayHeight - 8))
                     - popup.height
    onClosed: if (popup.menu) popup.menu.close()

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: popup.theme.reducedMotion ? 0 : 150
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
        }
    }

    background: Rectangle {
        color: popup.theme.surface
        radius: 12
        border.width: 1
        border.color: popup.theme.divider
    }

    Item {
        id: content

        objectName: "slashMenuPopup"
        anchors.fill: parent
        implicitHeight: popup.itemCount > 0 ? list.contentHeight + 10 : empty.implicitHeight + 30
        clip: true

        ListView {
            id: list

            objectName: "slashMenuList"
            visible: popup.itemCount > 0
            anchors.fill: parent
            topMargin: 4
            bottomMargin: 6
            boundsBehavior: Flickable.StopAtBounds
            model: popup.menu ? popup.menu.rows : []
            highlightMoveDuration: popup.theme.reducedMotion ? 0 : 150
            currentIndex: popup.menu ? popup.rowOfItem(popup.menu.highlighted) : -1
            // The first entry shows with its section's title above it.
            onCurrentIndexChanged: {
                if (list.currentIndex <= 1)
                    list.positionViewAtBeginning();
                else
                    list.positionViewAtIndex(list.currentIndex, ListView.Contain);
            }

            delegate: Item {
                id: entry

                required property var modelData
                readonly property bool isSection: entry.modelData.section !== undefined
                readonly property bool highlighted: !entry.isSection && entry.modelData.index === popup.menu.highlighted

                width: ListView.view.width
                height: entry.isSection ? sectionTitle.implicitHeight + 14 : itemRow.implicitHeight + 14

                Text {
                    id: sectionTitle

                    visible: entry.isSection
                    x: 14
                    y: 10
                    text: entry.isSection ? String(entry.modelData.section) : ""
                    textFormat: Text.PlainText
                    font: popup.theme.textFont("micro", { weight: Font.Bold, letterSpacing: 1.76 })
                    color: popup.theme.inkTertiary
                }

                Rectangle {
                    objectName: "slashMenuItem"
                    visible: !entry.isSection
                    anchors.fill: parent
                    color: entry.highlighted || itemMouse.containsMouse ? popup.theme.surfaceSunken : "transparent"
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: entry.isSection ? "" : String(entry.modelData.name)
                    Accessible.selected: entry.highlighted

                    Behavior on color {
                        ColorAnimation {
                            duration: popup.theme.reducedMotion ? 0 : 200
                        }
                    }

                    Row {
                        id: itemRow

                        x: 14
                        y: 7
                        width: parent.width - 28
                        spacing: 12

                        Text {
                            text: entry.isSection ? "" : String(entry.modelData.iconText)
                            textFormat: Text.PlainText
                            font.family: popup.theme.iconFontFamily
                            font.pixelSize: 18
                            color: entry.highlighted ? popup.theme.ink : popup.theme.inkTertiary
                        }
                        Column {
                            width: parent.width - 30
                            spacing: 1

                            Text {
                                width: parent.width
                                text: entry.isSection ? "" : String(entry.modelData.name)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font: popup.theme.textFont("bodyMedium", { weight: entry.highlighted ? Font.Bold : Font.Medium })
                                color: entry.highlighted ? popup.theme.ink : popup.theme.inkSoft
                            }
                            Text {
                                width: parent.width
                                text: entry.isSection ? "" : String(entry.modelData.description)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font: popup.theme.textFont("caption")
                                color: popup.theme.inkSecondary
                            }
                        }
                    }

                    MouseArea {
                        id: itemMouse

                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: popup.menu.runItem(Number(entry.modelData.index))
                    }
                }
            }
        }

        Column {
            id: empty

            objectName: "slashMenuNoMatch"
            visible: popup.itemCount === 0
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 2

            Text {
                width: parent.width
                text: "No blocks match \u201C" + (popup.menu ? popup.menu.query : "") + "\u201D"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: popup.theme.textFont("bodyMedium")
                color: popup.theme.inkSecondary
            }
            Text {
                width: parent.width
                text: "Esc to dismiss · keep typing to search"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: popup.theme.textFont("caption")
                color: popup.theme.inkTertiary
            }
        }
    }

    // The list row of the item numbered `index` (section titles come between the items).
    function rowOfItem(index: int): int {
        const rows = popup.menu.rows;
        for (let row = 0; row < rows.length; ++row) {
            if (rows[row].index === index)
                return row;
        }
        return -1;
    }
}
