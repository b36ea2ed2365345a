import QtQuick
import Quellory.App
import Quellory.App.Shell

// The side detail panel as a component the shell's frame can make: the root page's own components
// are bound to it and cannot be made by the frame.
QtObject {
    id: holder

    required property WindowContext windowContext
    required property DetailPanelDock dock
    readonly property Component panel: Component {
        DetailPanelFrame {
            windowContext: holder.windowContext // qmllint disable unqualified
            dock: holder.dock // qmllint disable unqualified
        }
    }
}
