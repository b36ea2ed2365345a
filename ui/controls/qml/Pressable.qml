import QtQuick
import Quellory.Ui.Theme

// The shared tap target: Enter, keypad Enter and Space activate it (over the caller's own keys), an
// optional hover fill, the accent focus ring and the pointing hand while enabled.
Item {
    id: pressable

    required property WindowTheme theme
    property string label
    property string tooltip
    property color hoverColor: "transparent"
    property real borderRadius: 9999
    property real minSize: 0
    // How far the focus ring stands outside the box: a control filled with the accent colour draws
    // it around its fill, where the ring shows against the surface.
    property real focusRingOutset: 0
    property bool hovered: mouse.containsMouse
    readonly property bool pressed: mouse.pressed
    readonly property bool focusHighlighted: activeFocus
    // The accent ring drawn while the keys are here.
    property alias focusRing: ring
    default property alias content: box.data

    signal activated()

    implicitWidth: Math.max(box.childrenRect.width, minSize)
    implicitHeight: Math.max(box.childrenRect.height, minSize)
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: tooltip === label ? "" : tooltip
    // A screen reader's press does what a click does.
    Accessible.onPressAction: if (pressable.enabled) pressable.activated()

    Keys.onPressed: event => {
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        if (plain && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            if (pressable.enabled)
                pressable.activated()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: Math.min(pressable.borderRadius, height / 2)
        color: pressable.hovered ? pressable.hoverColor : "transparent"

        Behavior on color {
            ColorAnimation { duration: 150 }
        }
    }

    // Beneath the content, so a control inside (a day of a month card) takes its own clicks while
    // the rest of the box presses this one.
    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: pressable.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (pressable.enabled) pressable.activated()
    }

    Item {
        id: box

        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }

    Rectangle {
        id: ring

        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -pressable.focusRingOutset
        visible: pressable.focusHighlighted
        radius: Math.min(pressable.borderRadius + pressable.focusRingOutset, height / 2)
        color: "transparent"
        border.width: 2
        border.color: pressable.theme.accent
    }
}
