import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// Fades the edges of `flickable` where more content lies beyond them. The flags change only when
// one flips, after the frame, so scrolling does not relayout on every pixel; scrolling on the other
// axis (a nested list, say) leaves them alone.
Item {
    id: root

    required property WindowTheme theme
    required property Flickable flickable
    property bool vertical: true
    property real fadeExtent: 24
    property color color: root.theme.background
    property bool startShown: false
    property bool endShown: false

    function measure() {
        const f = root.flickable
        if (!f)
            return
        const fades = root.vertical
            ? ControlsStyle.scrollEdgeFades(f.contentY - f.originY, 0, Math.max(0, f.contentHeight - f.height))
            : ControlsStyle.scrollEdgeFades(f.contentX - f.originX, 0, Math.max(0, f.contentWidth - f.width))
        if (fades[0] !== root.startShown || fades[1] !== root.endShown) {
            applyAfterFrame.fades = fades
            applyAfterFrame.restart()
        }
    }

    Timer {
        id: applyAfterFrame

        property var fades: [false, false]

        interval: 0
        onTriggered: {
            root.startShown = applyAfterFrame.fades[0]
            root.endShown = applyAfterFrame.fades[1]
        }
    }

    Connections {
        target: root.flickable

        function onContentYChanged() { if (root.vertical) root.measure() }
        function onContentXChanged() { if (!root.vertical) root.measure() }
        function onContentHeightChanged() { if (root.vertical) root.measure() }
        function onContentWidthChanged() { if (!root.vertical) root.measure() }
        function onHeightChanged() { if (root.vertical) root.measure() }
        function onWidthChanged() { if (!root.vertical) root.measure() }
    }
    Component.onCompleted: root.measure()

    Rectangle {
        objectName: "startFade"
        visible: root.startShown
        width: root.vertical ? root.width : root.fadeExtent
        height: root.vertical ? root.fadeExtent : root.height
        gradient: Gradient {
            orientation: root.vertical ? Gradient.Vertical : Gradient.Horizontal
            GradientStop { position: 0; color: root.color }
            GradientStop { position: 1; color: Qt.alpha(root.color, 0) }
        }
    }
    Rectangle {
        objectName: "endFade"
        visible: root.endShown
        x: root.vertical ? 0 : root.width - width
        y: root.vertical ? root.height - height : 0
        width: root.vertical ? root.width : root.fadeExtent
        height: root.vertical ? root.fadeExtent : root.height
        gradient: Gradient {
            orientation: root.vertical ? Gradient.Vertical : Gradient.Horizontal
            GradientStop { position: 0; color: Qt.alpha(root.color, 0) }
            GradientStop { position: 1; color: root.color }
        }
    }
}
