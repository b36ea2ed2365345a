import QtQuick
import Quellory.Notes
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The scratch pad's page of a narrow window ("/scratch"); a window that is wide now floats the pad
// instead, once this page has shown.
Item {
    id: scratchPage

    required property WindowTheme theme
    required property PageHost host
    readonly property ScratchPadModel pad: scratchPage.host.createModel(scratchPage) as ScratchPadModel

    objectName: "scratchPadPage"

    Rectangle {
        anchors.fill: parent
        color: scratchPage.theme.background
    }

    ScratchPadView {
        id: scratchPageView

        anchors.fill: parent
        pad: scratchPage.pad
        theme: scratchPage.theme
        Component.onCompleted: scratchPageView.focusEditor()
    }

    Connections {
        target: scratchPage.Window.window

        function onFrameSwapped() {
            if (scratchPage.visible && scratchPage.pad)
                scratchPage.pad.handToPanel();
        }
    }
}
