import QtQuick
import Quellory.Tasks.Row
import Quellory.Ui.Theme
import Quellory.Ui.Controls

// The 44-px check of task tiles outside the lists; a tap asks the owner for the negated value.
Item {
    id: root

    required property MarkCompleteController controller
    required property WindowTheme theme
    property real size: 24
    property real strokeWidth: 2
    property color ringColor: theme.inkMuted

    objectName: "markCompleteButton"
    implicitWidth: 44
    implicitHeight: 44
    opacity: controller.opacity
    activeFocusOnTab: controller.enabled
    // A completion check in either look: a screen reader hears whether the task is done.
    Accessible.role: Accessible.CheckBox
    Accessible.name: controller.accessibleName
    Accessible.checkable: true
    Accessible.checked: controller.value
    Accessible.onPressAction: root.controller.tap()
    Accessible.onToggleAction: root.controller.tap()

    Behavior on opacity {
        NumberAnimation { duration: 150 }
    }

    // The check settles at once under reduced motion.
    Binding {
        target: root.controller
        property: "reducedMotion"
        value: root.theme.reducedMotion
    }

    Keys.onPressed: event => {
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        if (plain && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            root.controller.tap()
            event.accepted = true
        }
    }

    CheckPainter {
        objectName: "markCompletePainter"
        anchors.centerIn: parent
        width: root.size
        height: root.size
        stroke: root.strokeWidth
        ringColor: root.ringColor
        fillColor: root.theme.primary
        markColor: root.theme.onFill
        fill: root.controller.fill
        mark: root.controller.mark
        pop: root.controller.pop
        markPoints: (size, progress) => root.controller.checkMarkPoints(size, progress)

        Behavior on fill {
            enabled: root.controller.animating
            NumberAnimation { duration: 160; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        Behavior on mark {
            enabled: root.controller.animating
            NumberAnimation { duration: 140; easing.type: Easing.Bezier; easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1] }
        }
        Behavior on pop {
            enabled: root.controller.animating
            NumberAnimation { duration: 150 }
        }
    }

    MouseArea {
        objectName: "markCompleteArea"
        anchors.fill: parent
        cursorShape: root.controller.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.controller.tap()
    }

    FocusRing {
        theme: root.theme
        shown: root.activeFocus
        radius: Math.min(root.width, root.height) / 2
    }
}
