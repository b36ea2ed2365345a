import QtQuick
import Quellory.Ui.Widgets

// A priority filter hides every task: the filter icon, "No matching tasks", which tasks are hidden
// and "Clear filters", which the screen runs.
EmptyStateView {
    id: root

    property string actionIcon

    signal clearFilters

    action: clearButton

    // The action is made by the empty-state view, in this file's scope.
    // qmllint disable unqualified
    Component {
        id: clearButton

        EmptyStateButton {
            objectName: "emptyStateClearFilters"
            theme: root.theme
            glyph: root.actionIcon
            text: "Clear filters"
            onActivated: root.clearFilters()
        }
    }
    // qmllint enable unqualified
}
