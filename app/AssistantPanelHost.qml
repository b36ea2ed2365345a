import QtQuick
import Quellory.App
import Quellory.Chat

// The assistant panel with the model the window makes for it, docked or over the page.
Item {
    id: host

    required property WindowContext windowContext
    readonly property AssistantPanelModel model: host.windowContext.pages.createFeaturePanel("assistant", host, "", "") as AssistantPanelModel

    objectName: "assistantPanelHost"

    AssistantPanel {
        objectName: "assistantPanel"
        anchors.fill: parent
        theme: host.windowContext.theme
        panel: host.model
    }
}
