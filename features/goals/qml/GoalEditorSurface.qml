import QtQuick
import Quellory.Goals
import Quellory.Ui.Theme

// The overlay content "GoalEditor": the goal editor inside the window's surface frame. The host gives
// `overlayId` and `content`, whose "form" is the GoalEditorForm; finishing the form closes the overlay
// from C++.
Item {
    id: surface

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null

    implicitWidth: 520
    implicitHeight: loader.implicitHeight
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    Loader {
        id: loader

        width: surface.width
        active: !!(surface.content && surface.content.form)
        focus: true
        // The host makes this file from its URL, so its inner component cannot be bound to it.
        // qmllint disable unqualified
        sourceComponent: GoalEditor {
            width: loader.width
            theme: surface.theme
            form: surface.content.form
        }
        // qmllint enable unqualified
    }
}
