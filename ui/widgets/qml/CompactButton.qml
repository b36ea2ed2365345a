import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A small tap target: hover fill, tooltip (else the accessibility label), radius 4 and, while
// selected, a 1 px border outline drawn over the content. A Tab stop while enabled: Enter and Space
// press it, and the accent ring shows while it has the keys.
Item {
    id: root

    required property WindowTheme theme
    property string accessibilityLabel: ""
    property string tooltip: ""
    property bool selected: false
    property real padding: 0
    default property alias content: holder.data
    readonly property string effectiveTooltip: WidgetStyle.compactButtonTooltip(root.accessibilityLabel, root.tooltip)
    readonly property bool hovered: mouse.containsMouse

    signal clicked()

    implicitWidth: holder.childrenRect.width + 2 * root.padding
    implicitHeight: holder.childrenRect.height + 2 * root.padding
    activeFocusOnTab: root.enabled
    Accessible.role: Accessible.Button
    Accessible.name: root.accessibilityLabel
    Accessible.description: root.effectiveTooltip
    Accessible.onPressAction: if (root.enabled) root.clicked()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            if (root.enabled)
                root.clicked()
            event.accepted = true
        }
    }

    Rectangle {
        objectName: "compactButtonFill"
        anchors.fill: parent
        radius: 4
        color: root.hovered ? root.theme.subtleTint : "transparent"
    }
    Item {
        id: holder
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: root.height - 2 * root.padding
    }
    Rectangle {
        objectName: "compactButtonOutline"
        anchors.fill: parent
        radius: 4
        color: "transparent"
        visible: root.selected
        border.width: 1
        border.color: root.theme.border
    }
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        visible: root.activeFocus
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: root.theme.accent
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
