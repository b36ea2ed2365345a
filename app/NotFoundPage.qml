import QtQuick
import Quellory.App
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The page of a location that matches no route: its empty state and one text button back to Today.
// Not bound: the empty state loads the action component from its own file.
Rectangle {
    id: page

    required property WindowContext windowContext
    required property WindowTheme theme
    readonly property EmptyStateModel state: page.windowContext.pages.createNotFoundState(page) as EmptyStateModel

    objectName: "notFoundPage"
    color: page.theme.background

    EmptyStateView {
        anchors.fill: parent
        model: page.state
        theme: page.theme
        // qmllint disable unqualified
        action: Component {
            Text {
                objectName: "goToToday"
                text: page.windowContext.pages.notFoundActionLabel()
                textFormat: Text.PlainText
                font: page.theme.textFont("rowTitle")
                color: page.theme.primary
                padding: 10
                Accessible.role: Accessible.Button
                Accessible.name: text

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: page.windowContext.pages.leaveNotFoundPage()
                }
            }
        }
        // qmllint enable unqualified
    }
}
