import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A small rounded chip, at least 44 wide and 32 high: filled with the stronger outline when selected
// and enabled, only the plain outline otherwise. Its content is the items given to it. A Tab stop:
// Enter and Space tap it. One of a single choice is a radio button, one of several a check box.
Rectangle {
    id: root

    required property WindowTheme theme
    property bool enabled: true
    property bool selected: false
    property string accessibleName: ""
    // One of several choices that may all be on at once (a check box, not a radio button).
    property bool multiple: false
    // A chip that opens something (a picker, a menu) rather than being chosen is a button.
    property int accessibleRole: root.multiple ? Accessible.CheckBox : Accessible.RadioButton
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
    activeFocusOnTab: root.enabled
    Accessible.role: root.accessibleRole
    Accessible.name: root.accessibleName
    Accessible.checkable: root.accessibleRole !== Accessible.Button
    Accessible.checked: root.selected
    Accessible.onPressAction: if (root.enabled) root.tapped()
    Accessible.onToggleAction: if (root.enabled) root.tapped()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            if (root.enabled)
                root.tapped()
            event.accepted = true
        }
    }

    Item {
        id: inner
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
    FocusRing {
        theme: root.theme
        shown: root.activeFocus
        outset: 2
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (root.enabled) root.tapped()
    }
}
