import QtQuick
import Quellory.Tasks.Row
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A row that a touch or stylus drag sideways opens onto an action: dragging towards the trailing edge
// reveals the leading action, towards the leading edge the trailing one; far enough, release runs it.
// A mouse never drags it. Each action: {icon (design code point), color, foreground, label} and the
// signals leadingActivated / trailingActivated. confirmTick marks the drag crossing the action
// distance, swipeFeedback a release that runs an action: the host plays them. Each action is also an
// accessible button named by its label, so it can be run without a swipe. With `pointerSwipes` a
// mouse drag sideways swipes too, and so does a sideways touchpad scroll (ended by a pause).
Item {
    id: root

    required property WindowTheme theme
    property var leadingAction: null
    property var trailingAction: null
    property bool enabled: true
    property bool pointerSwipes: false
    // The actions are Tab stops too: the one with the keys shows as a swipe would show it, and Enter
    // or Space runs it.
    property bool actionsTakeTab: false
    // The actions as accessible buttons of their own (false where the row's menu offers them).
    property bool announcesActions: true
    default property alias content: holder.data
    // The offset drawn: the live one while dragging, the spring back after release.
    property real shownOffset: 0

    signal leadingActivated
    signal trailingActivated
    signal confirmTick
    signal swipeFeedback

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    clip: true

    SwipeTracker {
        id: tracker

        enabled: root.enabled
        hasLeading: root.leadingAction !== null
        hasTrailing: root.trailingAction !== null
        onOffsetChanged: if (tracker.dragging && !snapBack.running) root.shownOffset = tracker.offset
        onLeadingTriggered: root.leadingActivated()
        onTrailingTriggered: root.trailingActivated()
        onConfirmTick: root.confirmTick()
        onSwipeFeedback: root.swipeFeedback()
    }

    Row {
        visible: tracker.dragging || leadingKeys.activeFocus || trailingKeys.activeFocus
        anchors.fill: parent

        SwipeActionBackground {
            width: root.width / 2
            height: root.height
            theme: root.theme
            visible: root.leadingAction !== null
            color: root.leadingAction ? root.leadingAction.color : "transparent"
            icon: root.leadingAction ? root.leadingAction.icon : 0
            label: root.leadingAction ? root.leadingAction.label : ""
            armed: root.shownOffset > 40
            alignment: Qt.AlignLeft
        }
        SwipeActionBackground {
            x: root.width / 2
            width: root.width / 2
            height: root.height
            theme: root.theme
            visible: root.trailingAction !== null
            color: root.trailingAction ? root.trailingAction.color : "transparent"
            icon: root.trailingAction ? root.trailingAction.icon : 0
            label: root.trailingAction ? root.trailingAction.label : ""
            armed: root.shownOffset < -40
            alignment: Qt.AlignRight
        }
    }
    Item {
        id: holder

        x: root.shownOffset
        width: root.width
        height: root.height
    }
    DragHandler {
        target: null
        enabled: root.enabled
        xAxis.enabled: true
        yAxis.enabled: false
        acceptedDevices: root.pointerSwipes ? PointerDevice.TouchScreen | PointerDevice.Stylus | PointerDevice.Mouse
                                            : PointerDevice.TouchScreen | PointerDevice.Stylus
        property real last: 0
        onActiveChanged: {
            if (active) {
                snapBack.stop();
                last = 0;
                tracker.start();
            } else {
                tracker.end();
                snapBack.from = tracker.releasedAt;
                snapBack.restart();
            }
        }
        onTranslationChanged: {
            tracker.update(translation.x - last);
            last = translation.x;
        }
    }
    // A sideways touchpad scroll: each step moves the row; a pause of 150 ms releases it.
    WheelHandler {
        enabled: root.enabled && root.pointerSwipes
        acceptedDevices: PointerDevice.TouchPad | PointerDevice.Mouse
        orientation: Qt.Horizontal
        onWheel: event => {
            const dx = event.pixelDelta.x !== 0 ? event.pixelDelta.x : event.angleDelta.x / 4
            if (dx === 0 || Math.abs(event.angleDelta.y) > Math.abs(event.angleDelta.x)) {
                event.accepted = false
                return
            }
            if (!tracker.dragging) {
                snapBack.stop()
                tracker.start()
            }
            tracker.update(event.inverted ? -dx : dx)
            wheelPause.restart()
        }
    }
    Timer {
        id: wheelPause

        interval: 150
        onTriggered: {
            tracker.end()
            snapBack.from = tracker.releasedAt
            snapBack.restart()
        }
    }
    NumberAnimation {
        id: snapBack

        target: root
        property: "shownOffset"
        to: 0
        duration: root.theme.reducedMotion ? 0 : 200
        easing.type: Easing.OutBack
        onFinished: tracker.snapBackDone()
    }
    Item {
        id: leadingKeys

        objectName: "swipeActionLeading"
        visible: root.announcesActions && root.enabled && root.leadingAction !== null
        // Where a swipe shows the action, so a screen reader places it on the row.
        x: 0
        width: root.width / 2
        height: root.height
        Accessible.role: Accessible.Button
        Accessible.name: root.leadingAction ? root.leadingAction.label : ""
        Accessible.onPressAction: root.leadingActivated()
        activeFocusOnTab: root.actionsTakeTab && visible
        // With the keys it stands revealed, as a swipe leaves it.
        onActiveFocusChanged: root.shownOffset = activeFocus ? 80 : 0
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                root.leadingActivated()
                event.accepted = true
            }
        }

        FocusRing {
            theme: root.theme
            shown: leadingKeys.activeFocus
            radius: 0
        }
    }
    Item {
        id: trailingKeys

        objectName: "swipeActionTrailing"
        visible: root.announcesActions && root.enabled && root.trailingAction !== null
        // Where a swipe shows the action, so a screen reader places it on the row.
        x: root.width / 2
        width: root.width / 2
        height: root.height
        Accessible.role: Accessible.Button
        Accessible.name: root.trailingAction ? root.trailingAction.label : ""
        Accessible.onPressAction: root.trailingActivated()
        activeFocusOnTab: root.actionsTakeTab && visible
        // With the keys it stands revealed, as a swipe leaves it.
        onActiveFocusChanged: root.shownOffset = activeFocus ? -80 : 0
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                root.trailingActivated()
                event.accepted = true
            }
        }

        FocusRing {
            theme: root.theme
            shown: trailingKeys.activeFocus
            radius: 0
        }
    }
}
