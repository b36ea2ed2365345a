import QtQuick
import Quellory.App
import Quellory.App.Shell

// The side detail panel as a component the shell's frame can make: the root page's own components
// are bound to it and cannot be made by the frame. The frame's file loads when the panel first
// opens, so the window starts without compiling the task, note and editor views behind it.
QtObject {
    id: holder

    required property WindowContext windowContext
    required property DetailPanelDock dock
    readonly property Component panel: Component {
        // A focus scope that hands its focus on to the frame, as the slot does.
        Loader {
            focus: true
            Component.onCompleted: setSource(Qt.resolvedUrl("DetailPanelFrame.qml"), {
                windowContext: holder.windowContext, // qmllint disable unqualified
                dock: holder.dock // qmllint disable unqualified
            })
        }
    }
}
