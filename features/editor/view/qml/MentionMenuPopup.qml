import QtQuick
import QtQuick.Controls
import Quellory.Editor.View
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The "@" and "[[" menu under the caret (above it near the window's bottom): the items or notes
// matching what was typed after the trigger, one highlighted, and "Create note" for a new title.
// The editor keeps the focus and the keys; the list tells assistive tools which row is chosen.
Popup {
    id: popup

    // None until the note has loaded.
    required property EditorMentionMenu menu
    required property WindowTheme theme
    // The caret of the block the trigger was typed in, in the overlay's coordinates.
    property rect caret: Qt.rect(0, 0, 0, 0)

    readonly property var rows: popup.menu ? popup.menu.rows : []
    readonly property int highlightedRow: popup.menu ? popup.menu.highlighted : 0
    readonly property real overlayWidth: parent ? parent.width : 0
    readonly property real overlayHeight: parent ? parent.height : 0
    readonly property bool below: popup.overlayHeight - (popup.caret.y + popup.caret.height) >= 344

    parent: Overlay.overlay
    visible: popup.menu !== null && popup.menu.open
    focus: false
    modal: false
    closePolicy: Popup.CloseOnPressOutside
    padding: 0
    background: null
    x: Math.max(8, Math.min(popup.caret.x, popup.overlayWidth - 322 - 8))
    y: Math.max(8, Math.min(popup.below ? popup.caret.y + popup.caret.height + 4 : popup.caret.y - 340 - 4,
                            popup.overlayHeight - 8))
    onClosed: if (popup.menu) popup.menu.close()

    contentItem: SearchResultList {

        objectName: "mentionMenu"
        theme: popup.theme
        implicitWidth: 322
        results: popup.rows
        searching: popup.menu !== null && popup.menu.loading
        highlighted: popup.highlightedRow
        title: popup.menu && popup.menu.wikiLink ? "Link to note" : "Mention"
        trigger: popup.menu && popup.menu.wikiLink ? "[[" : "@"
        maxHeight: 280
        trailingLabel: popup.menu ? popup.menu.createLabel : ""
        Accessible.role: Accessible.List
        Accessible.name: (popup.menu && popup.menu.wikiLink ? "Link to note" : "Mention") + " suggestions"
        Accessible.description: popup.highlightedRow < popup.rows.length ? String(popup.rows[popup.highlightedRow].name)
                                                                         : (popup.menu ? popup.menu.createLabel : "")
        onSelected: result => popup.menu.choose(popup.rows.findIndex(
                                                    row => row.id === result.id && row.entityType === result.entityType))
        onTrailingActivated: popup.menu.createNote()
    }
}
