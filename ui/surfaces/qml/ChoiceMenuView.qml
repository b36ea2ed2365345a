pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Surfaces
import Quellory.Ui.Theme

// The anchored choice menu's content: an optional title, then one row per item (its icon, its label
// and a check on the selected one; destructive items in the accent colour, muted ones in the muted
// ink, disabled ones dimmed and not choosable). A click closes the overlay with the row's value; so
// do Enter and Space on the focused row. The selected row (else the first choosable one) has the keys
// when the menu opens,
// and Up and Down move between the rows. Swatches follow the rows as one wrapped grid of squares
// showing a bold "A": Tab reaches each, the arrows move through the grid, Enter or Space chooses.
Column {
    id: menu

    required property OverlayStack stack
    required property WindowTheme theme
    property int overlayId: 0
    property var content: ({})
    // As a popover the menu draws its own title bar; in a dialog or sheet the frame shows the title.
    readonly property string title: content.surfaceFrame && content.surfaceFrame.frame === "titleBar"
                                    ? (content.surfaceFrame.title ?? "") : ""

    topPadding: 8
    bottomPadding: 8

    Text {
        objectName: "choiceMenuTitle"
        visible: menu.title !== ""
        width: menu.width
        leftPadding: 16
        rightPadding: 8
        bottomPadding: 8
        text: menu.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 2
        wrapMode: Text.Wrap
        font: menu.theme.textFont("panelTitle")
        color: menu.theme.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // The row that takes the keys when the menu opens: the selected one when it can be chosen (the
    // current value), else the first that can be chosen.
    readonly property int keyRow: {
        const rows = menu.content.rows ?? [];
        let first = -1;
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].divider === true || rows[i].enabled === false)
                continue;
            if (rows[i].selected === true)
                return i;
            if (first < 0)
                first = i;
        }
        return first;
    }

    Repeater {
        model: menu.content.rows ?? []

        delegate: Rectangle {
            id: row

            required property var modelData
            required property int index
            readonly property bool divider: modelData.divider === true
            readonly property bool choosable: !row.divider && row.modelData.enabled !== false
            readonly property color ink: modelData.destructive ? menu.theme.accent
                                       : modelData.muted === true ? menu.theme.inkMuted : menu.theme.ink

            objectName: row.divider ? "choiceMenuDivider" : "choiceMenuRow_" + modelData.value
            width: menu.width
            height: row.divider ? 16 : Math.max(44, menu.content.rowHeight ?? 44)
            color: mouse.containsMouse && row.choosable ? menu.theme.hoverOverlay : "transparent"
            // A disabled entry shows dimmed.
            opacity: row.divider || row.choosable ? 1 : 0.4
            enabled: row.choosable
            focus: row.index === menu.keyRow
            activeFocusOnTab: row.choosable
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            Accessible.selected: modelData.selected
            Accessible.ignored: row.divider
            Keys.onPressed: event => {
                const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier;
                if (!plain)
                    return;
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    menu.stack.closeWithValue(menu.overlayId, row.modelData.value);
                    event.accepted = true;
                } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                    const next = row.nextItemInFocusChain(event.key === Qt.Key_Down);
                    if (next && (next.parent === row.parent || next.parent === swatchGrid))
                        next.forceActiveFocus(Qt.TabFocusReason);
                    event.accepted = true;
                }
            }

            // The keyboard focus mark.
            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                visible: row.activeFocus
                radius: 6
                color: "transparent"
                border.width: 2
                border.color: menu.theme.accent
            }

            // A divider row: only its line shows, and it takes no click.
            Rectangle {
                visible: row.divider
                x: 8
                width: row.width - 16
                height: 1
                anchors.verticalCenter: parent.verticalCenter
                color: menu.theme.divider
            }

            Text {
                id: icon

                x: 16 + 16 * (row.modelData.depth ?? 0)
                width: visible ? 16 : 0
                visible: !row.divider && row.modelData.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.icon
                textFormat: Text.PlainText
                font.family: menu.theme.iconFontFamily
                font.pixelSize: 16
                color: row.modelData.destructive || row.modelData.iconColor === "" ? row.ink : row.modelData.iconColor
            }

            Text {
                anchors.left: icon.visible ? icon.right : parent.left
                anchors.leftMargin: icon.visible ? 12 : 16 + 16 * (row.modelData.depth ?? 0)
                anchors.right: check.visible ? check.left : parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: menu.theme.textFont("rowTitle", { weight: row.modelData.selected ? Font.Bold : Font.Medium })
                color: row.ink
            }

            Text {
                id: check

                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: row.modelData.selected
                text: menu.theme.iconText(0xE156)
                textFormat: Text.PlainText
                font.family: menu.theme.iconFontFamily
                font.pixelSize: 16
                color: menu.theme.ink
            }

            MouseArea {
                id: mouse

                anchors.fill: parent
                enabled: row.choosable
                hoverEnabled: true
                onClicked: menu.stack.closeWithValue(menu.overlayId, row.modelData.value)
            }
        }
    }

    Flow {
        id: swatchGrid

        readonly property int cell: 32
        // The squares in one line of the grid, for Up and Down.
        readonly property int columns: Math.max(1, Math.floor((width + spacing) / (cell + spacing)))

        // Moves the keys to swatch `index`; none there: nothing moves.
        function focusSwatch(index: int): bool {
            const target = swatchRepeater.itemAt(index)
            if (!target)
                return false
            target.forceActiveFocus(Qt.TabFocusReason)
            return true
        }

        objectName: "choiceMenuSwatches"
        visible: swatchRepeater.count > 0
        x: 12
        width: menu.width - 24
        topPadding: 6
        bottomPadding: 6
        spacing: 6

        Repeater {
            id: swatchRepeater

            model: menu.content.swatches ?? []

            delegate: Rectangle {
                id: swatch

                required property var modelData
                required property int index

                // "#…" or the name of one of the theme's colours.
                function colorOf(value: string): color {
                    return value.startsWith("#") ? value : menu.theme[value]
                }

                function choose() {
                    menu.stack.closeWithValue(menu.overlayId, swatch.modelData.value)
                }

                objectName: "choiceMenuSwatch_" + modelData.value
                width: swatchGrid.cell
                height: swatchGrid.cell
                radius: 6
                color: swatch.colorOf(swatch.modelData.fill)
                border.width: 1
                border.color: swatchMouse.containsMouse ? menu.theme.inkMuted : menu.theme.divider
                activeFocusOnTab: true
                focus: menu.keyRow < 0 && swatch.index === 0
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.onPressAction: swatch.choose()
                Keys.onPressed: event => {
                    if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
                        return
                    const step = event.key === Qt.Key_Left ? -1 : event.key === Qt.Key_Right ? 1
                               : event.key === Qt.Key_Up ? -swatchGrid.columns
                               : event.key === Qt.Key_Down ? swatchGrid.columns : 0
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        swatch.choose()
                        event.accepted = true
                    } else if (step !== 0) {
                        // Up from the first line goes back to the rows above the grid.
                        if (!swatchGrid.focusSwatch(swatch.index + step) && event.key === Qt.Key_Up) {
                            const above = swatch.nextItemInFocusChain(false)
                            if (above && above.parent !== swatchGrid)
                                above.forceActiveFocus(Qt.TabFocusReason)
                        }
                        event.accepted = true
                    }
                }

                Text {
                    anchors.centerIn: parent
                    text: "A"
                    textFormat: Text.PlainText
                    font: menu.theme.textFont("rowTitle", { weight: Font.Bold })
                    color: swatch.colorOf(swatch.modelData.ink)
                    Accessible.ignored: true
                }

                // The keyboard focus mark, outside the square.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    visible: swatch.activeFocus
                    radius: 8
                    color: "transparent"
                    border.width: 2
                    border.color: menu.theme.accent
                }

                MouseArea {
                    id: swatchMouse

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: swatch.choose()
                }
            }
        }
    }
}
