pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Editor.View
import Quellory.Notes
import Quellory.Notes.TaskBlocks
import Quellory.Platform.Editor
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The scratch pad in any presentation: the header (title, pop-out, close; the floating panel drags
// by it and the pad's window puts its own marks in `barExtra`), the pad's text, and its save state.
// Escape closes the pad.
Item {
    id: root

    // The keys go back to the editor once its new composition is made.
    Timer {
        id: focusEditorLater
        interval: 0
        onTriggered: root.focusEditor()
    }

    required property ScratchPadModel pad
    required property WindowTheme theme
    // Laid out after the header's title (the window's always-on-top mark).
    property alias barExtra: extraSlot.data
    // The floating panel moves by its header.
    property bool draggable: false
    signal dragMoved(real dx, real dy)
    signal dragEnded()
    // A double click on the header (the pad's window maximises).
    signal headerDoubleClicked()
    // The header's pointer area, for a window that moves itself from it.
    readonly property alias headerArea: headerDrag

    function focusEditor() {
        root.pad.focusEnd();
    }

    function holdsActiveFocus(item: Item): bool {
        for (let focused = root.Window.activeFocusItem; focused !== null; focused = focused.parent) {
            if (focused === item)
                return true;
        }
        return false;
    }

    Keys.onEscapePressed: root.pad.close()

    Connections {
        target: root.pad

        function onFocusRequested() {
            root.focusEditor();
        }
    }

    Item {
        id: header

        objectName: "scratchPadHeader"
        width: root.width
        height: 48

        MouseArea {
            id: headerDrag

            property point last

            anchors.fill: parent
            cursorShape: root.draggable || root.pad.mode === "window" ? Qt.SizeAllCursor : Qt.ArrowCursor
            onPressed: mouse => headerDrag.last = headerDrag.mapToItem(null, mouse.x, mouse.y)
            onPositionChanged: mouse => {
                if (!root.draggable)
                    return;
                const now = headerDrag.mapToItem(null, mouse.x, mouse.y);
                root.dragMoved(now.x - headerDrag.last.x, now.y - headerDrag.last.y);
                headerDrag.last = now;
            }
            onReleased: if (root.draggable) root.dragEnded()
            onDoubleClicked: root.headerDoubleClicked()
        }

        Row {
            x: 16
            height: header.height
            spacing: 6

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.pad.label("title")
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("titleSmall")
            }

            Row {
                id: extraSlot

                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            height: header.height
            spacing: 2

            // While a save as a note runs the button waits, with a spinner in place of its icon.
            SaveAsNoteButton {
                objectName: "scratchPadSaveAsNote"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.pad.saveAsNoteOffered
                enabled: root.pad.canSaveAsNote && !root.pad.bodyEmpty && !root.pad.saveAsNoteBusy
                busy: root.pad.saveAsNoteBusy
                theme: root.theme
                label: root.pad.label("saveAsNote")
                onActivated: root.pad.saveAsNote()
            }

            HeaderIconButton {
                objectName: "scratchPadPopOut"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.pad.canPopOut
                theme: root.theme
                glyph: "\ue89e" // open_in_new
                tooltip: root.pad.label("popOut")
                onActivated: root.pad.popOut()
            }

            HeaderIconButton {
                objectName: "scratchPadClose"
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                glyph: ControlIcons.close
                tooltip: root.pad.label("close")
                onActivated: root.pad.close()
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: root.theme.divider
        }
    }

    Item {
        id: scroller

        y: header.height
        width: root.width
        height: root.height - header.height - status.height
        visible: root.pad.state === "loaded"

        Repeater {
            model: root.pad.composition !== null ? [root.pad.composition] : []
            // An editor replaced while it has the keys (its text changed elsewhere) hands them to
            // the new one.
            onItemRemoved: (index, item) => {
                if (root.holdsActiveFocus(item))
                    saveNoteHost.keysBackToEditor = true;
            }
            onItemAdded: {
                if (saveNoteHost.keysBackToEditor) {
                    saveNoteHost.keysBackToEditor = false;
                    focusEditorLater.restart();
                }
            }

            delegate: UnifiedEditor {
                id: body

                required property var modelData

                // The text in the page width's column, centred where there is room, the block
                // handles' two slots left of it.
                readonly property var sides: body.composition.sidePadding(scroller.width, 20, 12, 24, root.pad.pageWide,
                                                                          body.editor !== null && body.editor.readOnly)

                objectName: "scratchPadBody"
                composition: body.modelData as UnifiedEditorModel
                theme: root.theme
                x: body.sides.left
                y: body.sides.top
                width: scroller.width - body.sides.left - body.sides.right
                height: scroller.height - y
                gutter: body.sides.gutter
                bottomMargin: body.sides.bottom
                showsHandles: true
                handleColor: root.theme.inkSecondary
                dropColor: root.theme.accent
                onBlockHandleClicked: (key, anchor) => root.pad.openBlockMenu(key, anchor)
                blockFrames: frames.byType
                Keys.onEscapePressed: root.pad.close()

                TaskCardBlockFrames {
                    id: frames

                    theme: root.theme
                    editor: body.editor
                    cards: root.pad.taskCards
                    imageLoader: root.pad.imageLoader
                }

                Text {
                    objectName: "scratchPadPlaceholder"
                    visible: root.pad.bodyEmpty
                    x: body.gutter
                    y: body.emptyTextTop
                    text: root.pad.label("placeholder")
                    textFormat: Text.PlainText
                    color: root.theme.inkMuted
                    font: body.textFont
                }

                // The "/" menu of the blocks, at the caret of the block it was opened in.
                SlashMenuPopup {
                    menu: root.pad.slashMenu
                    theme: root.theme
                    caret: {
                        const at = body.focusedCaretInView;
                        return body.mapToItem(Overlay.overlay, at.x, at.y, at.width, at.height);
                    }
                }
            }
        }
    }

    Column {
        anchors.centerIn: scroller
        spacing: 8
        visible: root.pad.state === "error"

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.pad.label("loadFailed")
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }

        ThemedButton {
            objectName: "scratchPadRetry"
            theme: root.theme
            kind: "outlined"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.pad.label("retry")
            onClicked: root.pad.retry()
        }
    }

    ThemedButton {
        objectName: "scratchPadRetrySaveAsNote"
        theme: root.theme
        kind: "text"
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.rightMargin: 8
        height: 28
        visible: root.pad.saveAsNoteFailed
        text: root.pad.label("retry")
        onClicked: root.pad.retrySaveAsNote()
    }

    // The pad's message ("Saved to …", a failed save as a note) in place of its save status.
    Text {
        id: status

        objectName: "scratchPadStatus"
        anchors.bottom: parent.bottom
        x: 16
        width: root.width - 32 - 80
        height: 28
        verticalAlignment: Text.AlignVCenter
        text: root.pad.state !== "loaded" ? "" : root.pad.message
        textFormat: Text.PlainText
        color: root.theme.inkMuted
        font: root.theme.textFont("labelSmall")
    }

    // The "Save note" dialog where the pad draws it itself (its own window): over the pad behind a
    // scrim, with the keys in its title field; Escape or Cancel closes it and the keys go back to
    // the pad.
    EscapeKeyScope {
        id: saveNoteHost

        objectName: "scratchPadSaveNoteHost"
        readonly property SaveNoteForm form: root.pad.saveNoteForm as SaveNoteForm
        visible: saveNoteHost.form !== null
        anchors.fill: parent
        z: 10
        // The save empties the pad into a new editor, which takes the keys in turn (so does one
        // that replaces an editor with the keys).
        property bool keysBackToEditor: false
        onFormChanged: {
            if (saveNoteHost.form !== null) {
                saveNoteHost.forceActiveFocus();
            } else if (root.pad !== null) {
                saveNoteHost.keysBackToEditor = true;
                root.focusEditor();
            }
        }

        Connections {
            target: root.pad

            function onMessageChanged(): void {
                if (root.pad.saveAsNoteFailed)
                    saveNoteHost.keysBackToEditor = false;
            }
        }
        onEscapePressed: saveNoteHost.form.cancel()

        Rectangle {
            anchors.fill: parent
            color: root.theme.scrim
            Accessible.ignored: true

            // The pad behind takes no clicks while the dialog is open.
            MouseArea {
                anchors.fill: parent
            }
        }

        Repeater {
            model: saveNoteHost.form !== null ? [saveNoteHost.form] : []

            delegate: SaveNoteDialog {
                required property var modelData

                anchors.centerIn: parent
                width: Math.min(340, saveNoteHost.width - 32)
                content: ({ form: modelData })
                theme: root.theme
            }
        }
    }

    SaveStatusIndicator {
        objectName: "scratchPadSaveStatus"
        visible: root.pad.state === "loaded" && root.pad.message === ""
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: (28 - height) / 2
        maximumWidth: root.width - 40
        status: root.pad.saveStatus
        theme: root.theme
    }
}
