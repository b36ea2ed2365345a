pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Editor.Blocks
import Quellory.Platform.Editor
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A table as a grid of cells, each editing its blocks in place: the first row bold on a sunken
// background, the rows below alternating between the surface and the raised colour. Enter starts
// another block in the cell, Shift+Enter a new line in the block; Tab and Shift+Tab go from cell to
// cell, Tab in the last cell adding a row; Down from the last row (or Enter in its empty last block)
// goes on below the table; in an editable note "Add row" and "Add column" grow the table.
BlockFrame {
    id: frame

    required property WindowTheme theme
    required property BlockEditorView editor

    readonly property real cellWidth: 160
    readonly property real minimumCellHeight: 40

    // The height of row `row`: its tallest cell's blocks, at least the minimum.
    function rowHeight(row: int): real {
        let height = frame.minimumCellHeight;
        for (let i = 0; i < cells.count; ++i) {
            const cell = cells.itemAt(i);
            if (cell && cell.rowIndex === row)
                height = Math.max(height, cell.contentHeight);
        }
        return height;
    }

    TableBlock {
        id: table

        editor: frame.editor
        blockKey: frame.blockKey
    }

    hidesText: true
    implicitHeight: content.height + 8

    // A text of the table asked for the focus (after undo, say): its cell takes it.
    Connections {
        target: frame.editor
        function onFocusRequested(key: string, position: int) {
            for (let i = 0; i < cells.count; ++i) {
                const cell = cells.itemAt(i);
                if (cell && key !== "" && cell.holds(key)) {
                    frame.editor.takeFocusRequest(key);
                    cell.focusAt(key, position);
                }
            }
        }
    }

    Item {
        id: content

        y: 4
        width: frame.width
        height: scroller.height + (table.editable ? addRow.height + 4 : 0)

        Flickable {
            id: scroller

            width: Math.min(parent.width - (table.editable ? addColumn.width + 4 : 0), grid.width)
            height: grid.height
            contentWidth: grid.width
            contentHeight: grid.height
            clip: true
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds

            Grid {
                id: grid

                objectName: "tableGrid"
                columns: Math.max(1, table.columns)
                spacing: -1
                Accessible.role: Accessible.Table
                Accessible.name: "Table"

                Repeater {
                    id: cells

                    model: table.cells

                    delegate: TableCell {
                        required property var modelData

                        cellKey: modelData.key
                        blockKeys: modelData.keys
                        header: modelData.header
                        rowIndex: modelData.row
                    }
                }
            }
        }
        TableAddButton {
            id: addColumn

            objectName: "tableAddColumn"
            visible: table.editable
            x: scroller.width + 4
            width: 24
            height: scroller.height
            text: "Add column"
            onActivated: table.addColumn()
        }
        TableAddButton {
            id: addRow

            objectName: "tableAddRow"
            visible: table.editable
            y: scroller.height + 4
            width: scroller.width
            height: 24
            text: "Add row"
            onActivated: table.addRow()
        }
    }

    component TableCell: Rectangle {
        id: cell

        // The cell's first block, and all of its blocks in order.
        property string cellKey
        property var blockKeys: []
        property bool header
        property int rowIndex

        function holds(key: string): bool {
            return cell.blockKeys.indexOf(key) >= 0
        }
        function focusAt(key: string, position: int) {
            for (let i = 0; i < texts.count; ++i) {
                const text = texts.itemAt(i)
                if (text && text.blockKey === key) {
                    text.forceActiveFocus()
                    text.cursorPosition = Math.min(position, text.length)
                }
            }
        }
        function goTo(key: string) {
            for (let i = 0; i < cells.count; ++i) {
                const other = cells.itemAt(i);
                if (other && other.cellKey === key)
                    other.focusAt(key, 0);
            }
        }

        readonly property real contentHeight: blocks.implicitHeight + 16

        objectName: "tableCell"
        width: frame.cellWidth
        height: frame.rowHeight(cell.rowIndex)
        color: cell.header ? frame.theme.surfaceSunken : cell.rowIndex % 2 === 1 ? frame.theme.surface : frame.theme.surfaceRaised
        border.width: 1
        border.color: blocks.focusInside ? Qt.alpha(frame.theme.ink, 0.3) : Qt.alpha(frame.theme.ink, 0.1)

        Column {
            id: blocks

            property bool focusInside: false

            x: 8
            y: 8
            width: parent.width - 16
            spacing: 4

            Repeater {
                id: texts

                model: cell.blockKeys

                delegate: TextEdit {
                    id: cellEdit

                    required property string modelData
                    readonly property string blockKey: modelData

                    objectName: "tableCellText"
                    width: blocks.width
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font: frame.theme.textFont("bodyMedium", { weight: cell.header ? Font.Bold : Font.Normal })
                    color: frame.theme.ink
                    selectionColor: Qt.alpha(frame.theme.accent, 0.25)
                    selectedTextColor: cellEdit.color
                    selectByMouse: true
                    readOnly: frame.editor?.readOnly ?? true
                    activeFocusOnTab: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: cell.header ? "Header cell" : "Cell"
                    onActiveFocusChanged: blocks.focusInside = activeFocus
                    // A caret asked for before this cell was made (the table was just inserted).
                    Component.onCompleted: {
                        const position = frame.editor ? frame.editor.takeFocusRequest(cellEdit.blockKey) : -1;
                        if (position >= 0) {
                            cellEdit.forceActiveFocus();
                            cellEdit.cursorPosition = Math.min(position, cellEdit.length);
                        }
                    }

                    BlockTextBridge {
                        view: frame.editor
                        blockKey: cellEdit.blockKey
                        document: cellEdit.textDocument
                        textItem: cellEdit
                    }

                    onSelectionStartChanged: if (activeFocus) frame.editor.setBlockSelection(cellEdit.blockKey, selectionStart, selectionEnd)
                    onSelectionEndChanged: if (activeFocus) frame.editor.setBlockSelection(cellEdit.blockKey, selectionStart, selectionEnd)
                    onCursorPositionChanged: if (activeFocus && selectionStart === selectionEnd) frame.editor.setBlockSelection(cellEdit.blockKey, cursorPosition, cursorPosition)
                    onPreeditTextChanged: frame.editor.setComposing(preeditText.length > 0)
                    Keys.onPressed: event => {
                        // Tab moves from cell to cell; the cell's blocks never reach out of it.
                        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                            const backward = event.key === Qt.Key_Backtab || (event.modifiers & Qt.ShiftModifier) !== 0;
                            const next = table.tabTarget(cellEdit.blockKey, backward);
                            event.accepted = next !== "";
                            if (next !== "")
                                cell.goTo(next);
                            return;
                        }
                        const selected = cellEdit.selectedText.length > 0
                        const onLastLine = cellEdit.cursorRectangle.y + cellEdit.cursorRectangle.height * 1.5 > cellEdit.contentHeight;
                        if (table.keyStopsAtCellEdge(cellEdit.blockKey, event.key, cellEdit.cursorPosition, selected)
                                || (!selected && table.leaveBelow(cellEdit.blockKey, event.key, event.modifiers, onLastLine))) {
                            event.accepted = true;
                            return;
                        }
                        event.accepted = frame.editor.handleKey(cellEdit.blockKey, event.key, event.modifiers, event.text, event.isAutoRepeat,
                                                                cellEdit.cursorPosition, selected, true, true);
                    }
                }
            }
        }
    }

    component TableAddButton: Rectangle {
        id: button

        property string text

        signal activated

        radius: 4
        color: hover.hovered || button.activeFocus ? Qt.alpha(frame.theme.ink, 0.06) : "transparent"
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: button.text
        Accessible.onPressAction: button.activated()
        Keys.onSpacePressed: button.activated()
        Keys.onReturnPressed: button.activated()

        Text {
            anchors.centerIn: parent
            text: "+"
            color: frame.theme.inkSecondary
            font: frame.theme.textFont("bodyLarge")
        }
        HoverHandler {
            id: hover

            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: button.activated()
        }
        FocusRing {
            theme: frame.theme
            shown: button.activeFocus
            radius: 4
        }
    }
}
