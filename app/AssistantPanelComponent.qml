import QtQuick
import Quellory.App
import Quellory.Chat

// The assistant panel as a component the shell's frame can make, docked or over the page: the root
// page's own components are bound to it and cannot be made by the frame.
QtObject {
    id: holder

    required property WindowContext windowContext
    readonly property Component panel: Component {
        Item {
            id: host

            objectName: "assistantPanelHost"
            readonly property AssistantPanelModel model: holder.windowContext.pages.createFeaturePanel("assistant", host, "", "") as AssistantPanelModel // qmllint disable unqualified

            AssistantPanel {
                objectName: "assistantPanel"
                anchors.fill: parent
                theme: holder.windowContext.theme // qmllint disable unqualified
                panel: host.model
                Component.onCompleted: forceActiveFocus()
            }
        }
    }
}
