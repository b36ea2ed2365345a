import QtQuick
import Quellory.Ui.Theme
import Quellory.Tasks.Pickers

// The popup of a title field's inline trigger, next to the caret: below it where there is room,
// else above, drawn over everything in the window. It never takes the focus (the field relays the
// keys); a press outside closes it, and the controller keeps it closed for that trigger.
Item {
    id: root

    required property WindowTheme theme
    // None: nothing is shown.
    property InlineTriggerController controller: null
    // The title field; its `editor` gives the caret.
    property var field: null

    readonly property bool popupOpen: (root.controller?.popup ?? null) !== null
    readonly property Item windowLayer: root.Window.window ? root.Window.window.contentItem : null

    // A press anywhere outside the card closes it and still reaches what lies below.
    MouseArea {
        parent: root.windowLayer
        visible: root.popupOpen
        anchors.fill: parent
        z: 9999
        onPressed: mouse => {
            root.controller.dismiss()
            mouse.accepted = false
        }
    }

    Item {
        id: card

        objectName: "inlineTriggerPopup"
        parent: root.windowLayer
        visible: root.popupOpen
        z: 10000
        width: root.controller?.popupWidth ?? 0
        height: content.implicitHeight

        // Where the caret is in the window, read again whenever the popup shows or the caret moves.
        property rect caretInWindow: Qt.rect(0, 0, 0, 0)
        function place() {
            const editor = root.field ? root.field.editor : null
            if (!editor || !root.windowLayer)
                return
            const caret = editor.cursorRectangle
            const at = editor.mapToItem(root.windowLayer, caret.x, caret.y)
            card.caretInWindow = Qt.rect(at.x, at.y, caret.width, caret.height)
        }
        x: Math.max(0, Math.min(caretInWindow.x, (root.windowLayer ? root.windowLayer.width : 0) - width))
        y: {
            const below = caretInWindow.y + caretInWindow.height + 4
            const room = root.windowLayer ? root.windowLayer.height : 0
            return below + height <= room ? below : Math.max(0, caretInWindow.y - height - 4)
        }
        onVisibleChanged: card.place()

        Loader {
            id: content

            property QtObject shownModel: null

            function show() {
                const model = root.controller ? root.controller.popup : null
                if (model === content.shownModel)
                    return
                content.shownModel = model
                if (model === null) {
                    content.source = ""
                    return
                }
                const kind = root.controller.activeKind
                content.setSource(kind === "priority" ? "PriorityPicker.qml" : kind === "at" ? "MentionPopup.qml"
                                                                                             : "TriggerPopup.qml",
                                  { theme: root.theme, popupModel: model, width: root.controller.popupWidth })
                card.place()
            }
        }
    }
    Connections {
        target: root.controller
        function onChanged() { content.show() }
    }
    Connections {
        target: root.field ? root.field.editor : null
        function onCursorRectangleChanged() { card.place() }
    }
}
