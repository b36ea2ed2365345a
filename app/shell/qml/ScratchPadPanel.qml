pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// The floating scratch pad over the main window's content: a scrim that closes it when tapped, and
// the panel at its place, sized from the content area, dragged by the pad's header.
Item {
    id: root

    required property ScratchPadPanelModel panel
    required property WindowTheme theme
    // The pad itself, laid out inside the panel.
    default property alias content: slot.data

    // Whether the panel has been laid out once: it opens at its size, and only later size changes
    // animate.
    property bool laidOut: false

    function layout() {
        if (root.panel)
            root.panel.layout(root.width, root.height);
    }

    onWidthChanged: root.layout()
    onHeightChanged: root.layout()
    Component.onCompleted: {
        root.layout();
        root.laidOut = true;
    }

    Rectangle {
        objectName: "scratchPadScrim"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)

        MouseArea {
            anchors.fill: parent
            onClicked: root.panel.close()
        }
    }

    Rectangle {
        id: card

        objectName: "scratchPadPanel"
        x: root.panel.panelX
        y: root.panel.panelY
        width: root.panel.panelWidth
        height: root.panel.panelHeight
        radius: 16
        color: root.theme.surface
        border.width: 1
        border.color: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.1)

        // The shadow, 16 pixels down: rings that fade out over the 40-pixel blur, 25 % at most.
        Repeater {
            model: 5

            delegate: Rectangle {
                required property int index
                readonly property real spread: (index + 1) * 8

                z: -1
                x: -spread / 2
                y: 16 - spread / 2
                width: card.width + spread
                height: card.height + spread
                radius: card.radius + spread / 2
                color: Qt.rgba(root.theme.shadowTint.r, root.theme.shadowTint.g, root.theme.shadowTint.b, 0.25 / 5)
            }
        }

        Behavior on width {
            enabled: root.laidOut
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }
        Behavior on height {
            enabled: root.laidOut
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }

        // Taps on the panel never reach the scrim.
        MouseArea {
            anchors.fill: parent
        }

        Item {
            id: slot

            objectName: "scratchPadContent"
            anchors.fill: parent
            anchors.margins: 1
        }
    }
}
