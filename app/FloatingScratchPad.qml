import QtQuick
import Quellory.App
import Quellory.App.Shell
import Quellory.Notes

// The floating scratch pad: its panel and its editor, with the models the window makes for them.
ScratchPadPanel {
    id: scratchPanel

    required property WindowContext windowContext
    readonly property ScratchPadModel pad: scratchPanel.windowContext.pages.createFeaturePanel("scratchPad", scratchPanel, "floating", "") as ScratchPadModel

    panel: scratchPanel.windowContext.pages.createFeaturePanel("scratchPadPanel", scratchPanel, "floating", "") as ScratchPadPanelModel
    theme: scratchPanel.windowContext.theme

    ScratchPadView {
        id: floatingPad

        anchors.fill: parent
        pad: scratchPanel.pad
        theme: scratchPanel.theme
        draggable: true
        onDragMoved: (dx, dy) => scratchPanel.panel.dragBy(dx, dy)
        onDragEnded: scratchPanel.panel.dragEnd()
        Component.onCompleted: floatingPad.focusEditor()
    }
}
