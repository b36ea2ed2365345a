import QtQuick
import QtQuick.Controls
import Quellory.Ui.Theme
import Quellory.Tasks.Pickers

// The popup of a title field's inline trigger, next to the caret: below it where there is room,
// else above. It never takes the focus (the field relays the keys); a press outside closes it, and
// the controller keeps it closed for that trigger.
Item {
    id: root

    required property WindowTheme theme
    // None: nothing is shown.
    property InlineTriggerController controller: null
    // The title field (set by the field that makes this popup); its `editor` gives the caret.
    property var field: null

    readonly property rect caret: root.field && root.field.editor ? root.field.editor.cursorRectangle : Qt.rect(0, 0, 0, 0)

    Popup {
        id: popup

        objectName: "inlineTriggerPopup"
        parent: root.field && root.field.editor ? root.field.editor : root
        visible: (root.controller?.popup ?? null) !== null
        focus: false
        modal: false
        padding: 0
        closePolicy: Popup.CloseOnPressOutsideParent
        background: null
        width: (root.controller?.popupWidth ?? 0)
        height: popup.implicitContentHeight
        x: Math.max(0, root.caret.x)
        readonly property real spaceBelow: {
            const win = root.Window.window
            if (!win || !popup.parent)
                return 1e6
            const top = popup.parent.mapToItem(null, 0, root.caret.y + root.caret.height).y
            return win.height - top
        }
        y: popup.spaceBelow >= popup.height + 8 ? root.caret.y + root.caret.height + 4 : root.caret.y - popup.height - 4
        onClosed: if ((root.controller?.popup ?? null) !== null) root.controller?.dismiss()

        contentItem: content
    }

    // The card of the open popup, made afresh for each popup model the controller opens.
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
            content.setSource(root.controller.activeKind === "priority" ? "PriorityPicker.qml" : "TriggerPopup.qml",
                              { theme: root.theme, popupModel: model, width: root.controller.popupWidth })
        }
    }
    Connections {
        target: root.controller
        function onChanged() { content.show() }
    }
}
