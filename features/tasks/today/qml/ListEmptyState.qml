import QtQuick
import Quellory.Ui.Widgets

// An empty task list: its title and text, and on wide windows "Add task", which asks the screen for
// the composer.
EmptyStateView {
    id: root

    property bool addTaskShown: false
    property string actionIcon

    signal addTask

    action: root.addTaskShown ? addButton : null

    // The action is made by the empty-state view, in this file's scope.
    // qmllint disable unqualified
    Component {
        id: addButton

        EmptyStateButton {
            objectName: "emptyStateAddTask"
            theme: root.theme
            glyph: root.actionIcon
            text: "Add task"
            onActivated: root.addTask()
        }
    }
    // qmllint enable unqualified
}
