import QtQuick
import Quellory.App

// The assistant panel as a component the shell's frame can make, docked or over the page: the root
// page's own components are bound to it and cannot be made by the frame. The panel's file loads
// when it first opens, so the window starts without compiling the chat views.
QtObject {
    id: holder

    required property WindowContext windowContext
    readonly property Component panel: Component {
        // A focus scope that hands its focus on to the panel, as the slot does.
        Loader {
            focus: true
            Component.onCompleted: setSource(Qt.resolvedUrl("AssistantPanelHost.qml"), {
                windowContext: holder.windowContext // qmllint disable unqualified
            })
        }
    }
}
