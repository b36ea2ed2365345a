import QtQuick
import Quellory.Filters.Screen
import Quellory.Ui.Widgets

// The filter page's empty state with its one button ("Go to Today" or "New filter").
// Not bound: the empty state loads the action component from its own file.
EmptyStateView {
    id: emptyState

    required property SavedFilterScreenModel screen

    model: emptyState.screen.pageEmptyState
    // qmllint disable unqualified
    action: Component {
        Text {
            objectName: "filterEmptyAction"
            text: emptyState.screen.state === "notFound" ? "Go to Today" : "New filter"
            textFormat: Text.PlainText
            font: emptyState.theme.textFont("rowTitle")
            color: emptyState.theme.primary
            padding: 10
            Accessible.role: Accessible.Button
            Accessible.name: text

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: emptyState.screen.runEmptyStateAction()
            }
        }
    }
    // qmllint enable unqualified
}
