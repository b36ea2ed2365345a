pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// Cross-fades a small view whenever the value it shows changes: a new instance of the delegate
// fades in while the old one fades out, even when the delegate itself is unchanged. A value equal
// to the previous one changes nothing; under reduced motion the swap is immediate.
Item {
    id: root

    required property WindowTheme theme
    property var value
    property Component delegate: null
    property int duration: 200
    readonly property int changeCount: root.changes
    readonly property Item current: root.shownSlot

    property int changes: 0
    property var shownValue
    property Item shownSlot: null
    property bool ready: false

    implicitWidth: root.shownSlot ? root.shownSlot.implicitWidth : 0
    implicitHeight: root.shownSlot ? root.shownSlot.implicitHeight : 0

    function swap() {
        const duration = root.theme.reducedMotion ? 0 : root.duration;
        const old = root.shownSlot;
        root.shownSlot = slot.createObject(root, { content: root.delegate, duration: duration });
        if (old)
            old.leave();
    }

    onValueChanged: {
        if (!root.ready || LayoutRules.sameValue(root.value, root.shownValue))
            return;
        root.shownValue = root.value;
        root.changes += 1;
        root.swap();
    }
    onDelegateChanged: if (root.ready && !root.shownSlot && root.delegate) root.swap()
    Component.onCompleted: {
        root.ready = true;
        root.shownValue = root.value;
        if (!root.shownSlot && root.delegate)
            root.swap();
    }

    Component {
        id: slot

        Item {
            id: slotItem

            property Component content
            property int duration: 0

            function leave() {
                if (slotItem.duration <= 0) {
                    slotItem.destroy();
                    return;
                }
                fadeIn.stop();
                fadeOut.start();
            }

            objectName: "switcherChild"
            width: root.width
            height: root.height
            implicitWidth: loader.implicitWidth
            implicitHeight: loader.implicitHeight
            opacity: slotItem.duration > 0 ? 0 : 1
            Component.onCompleted: if (slotItem.duration > 0) fadeIn.start()

            Loader {
                id: loader

                anchors.fill: parent
                sourceComponent: slotItem.content
            }
            NumberAnimation {
                id: fadeIn

                target: slotItem
                property: "opacity"
                to: 1
                duration: slotItem.duration
            }
            NumberAnimation {
                id: fadeOut

                target: slotItem
                property: "opacity"
                to: 0
                duration: slotItem.duration
                onFinished: slotItem.destroy()
            }
        }
    }
}
