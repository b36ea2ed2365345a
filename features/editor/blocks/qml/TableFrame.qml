pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Editor.Blocks
import Quellory.Platform.Editor
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A table as a grid of cells, each editing its text in place: the first row bold on a sunken
// background, the rows below alternating between the surface and the raised colour. Tab and
// Shift+Tab go from cell to cell; in an editable note "Add row" and "Add column" grow the table.
BlockFrame {
    id: frame

    required property WindowTheme theme
    required property BlockEditorView editor

    readonly property real cellWidth: 160
    readonly property real minimumCellHeight: 40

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
                if (cell && cell.cellKey === key && key !== "")
                    cell.focusAt(position);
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

        property string cellKey
        property bool header
        property int rowIndex

        function focusAt(position: int) {
            cellEdit.forceActiveFocus();
            cellEdit.cursorPosition = Math.min(position, cellEdit.length);
        }
        function goTo(key: string) {
            for (let i = 0; i < cells.count; ++i) {
                const other = cells.itemAt(i);
                if (other && other.cellKey === key)
                    other.focusAt(0);
            }
        }

        objectName: "tableCell"
        width: frame.cellWidth
        height: Math.max(frame.minimumCellHeight, cellEdit.implicitHeight + 16)
        color: cell.header ? frame.theme.surfaceSunken : cell.rowIndex % 2 === 1 ? frame.theme.surface : frame.theme.surfaceRaised
        border.width: 1
        border.color: cellEdit.activeFocus ? Qt.alpha(frame.theme.ink, 0.3) : Qt.alpha(frame.theme.ink, 0.1)

        TextEdit {
            id: cellEdit

            objectName: "tableCellText"
            visible: cell.cellKey !== ""
            x: 8
            y: 8
            width: parent.width - 16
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

            BlockTextBridge {
                view: frame.editor
                blockKey: cell.cellKey
                document: cellEdit.textDocument
            }

            onSelectionStartChanged: if (activeFocus) frame.editor.setBlockSelection(cell.cellKey, selectionStart, selectionEnd)
            onSelectionEndChanged: if (activeFocus) frame.editor.setBlockSelection(cell.cellKey, selectionStart, selectionEnd)
            onCursorPositionChanged: if (activeFocus && selectionStart === selectionEnd) frame.editor.setBlockSelection(cell.cellKey, cursorPosition, cursorPosition)
            onPreeditTextChanged: frame.editor.setComposing(preeditText.length > 0)
            Keys.onPressed: event => {
                // A cell holds one line of the grid: Tab moves on, Enter stays in the cell.
                if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                    const step = event.key === Qt.Key_Backtab || (event.modifiers & Qt.ShiftModifier) ? -1 : 1;
                    const next = table.neighbourCell(cell.cellKey, step);
                    event.accepted = next !== "";
                    if (next !== "")
                        cell.goTo(next);
                    return;
                }
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    event.accepted = true;
                    return;
                }
                event.accepted = frame.editor.handleKey(cell.cellKey, event.key, event.modifiers, event.text, event.isAutoRepeat,
                                                        cellEdit.cursorPosition, cellEdit.selectedText.length > 0, true, true);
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
