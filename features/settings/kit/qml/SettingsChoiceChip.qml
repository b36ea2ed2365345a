import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// A small rounded chip, at least 44 wide and 32 high: filled with the stronger outline when selected
// and enabled, only the plain outline otherwise. Its content is the items given to it.
Rectangle {
    id: root

    required property WindowTheme theme
    property bool enabled: true
    property bool selected: false
    property string accessibleName: ""
    default property alias content: inner.data
    readonly property bool filled: root.selected && root.enabled

    signal tapped()

    implicitWidth: Math.max(44, inner.childrenRect.width + 20)
    implicitHeight: Math.max(32, inner.childrenRect.height + 8)
    radius: 8
    color: root.filled ? root.theme.selectionFill
                       : (mouse.containsMouse && root.enabled ? root.theme.hoverOverlay : "transparent")
    border.width: root.filled ? 1.5 : 1
    border.color: root.filled ? root.theme.ink : root.theme.border
    opacity: root.enabled ? 1 : 0.5
    Accessible.role: Accessible.RadioButton
    Accessible.name: root.accessibleName
    Accessible.checked: root.selected

    Item {
        id: inner
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (root.enabled) root.tapped()
    }
}
