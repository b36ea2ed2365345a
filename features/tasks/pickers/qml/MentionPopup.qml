import QtQuick
import Quellory.Tasks.Pickers
import Quellory.Ui.Controls

// The "@" popup next to the caret: the mention search's results for the word typed after the "@",
// one highlighted. The field keeps the focus and relays the keys; a click chooses a row.
SearchResultList {
    id: root

    required property MentionPopupModel popupModel

    objectName: "mentionPopup"
    results: root.popupModel.rows
    searching: root.popupModel.loading
    highlighted: root.popupModel.highlight
    title: "Mention"
    trigger: "@"
    maxHeight: 280
    onSelected: result => root.popupModel.activate(root.results.findIndex(
                                                       row => row.id === result.id && row.entityType === result.entityType))
}
