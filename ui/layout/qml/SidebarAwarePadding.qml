import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// Padding whose left side also clears the collapsed sidebar's expand control when asked, the change
// animated over 200 ms.
Item {
    id: root

    required property WindowTheme theme
    property real leftPadding: 20
    property real topPadding: 0
    property real rightPadding: 20
    property real bottomPadding: 0
    property bool avoidSidebarToggle: false
    property bool sidebarCollapsed: false
    property bool underTitleStrip: false
    default property alias content: inner.data
    readonly property real inset: root.avoidSidebarToggle
        ? LayoutRules.collapsedSidebarInset(root.theme.compact, root.underTitleStrip, root.sidebarCollapsed,
                                            root.leftPadding)
        : 0
    property real animatedInset: root.inset

    Behavior on animatedInset {
        enabled: !root.theme.reducedMotion

        NumberAnimation {
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }

    implicitWidth: inner.childrenRect.width + root.leftPadding + root.animatedInset + root.rightPadding
    implicitHeight: inner.childrenRect.height + root.topPadding + root.bottomPadding

    Item {
        id: inner

        objectName: "paddedContent"
        x: root.leftPadding + root.animatedInset
        y: root.topPadding
        width: Math.max(0, root.width - x - root.rightPadding)
        height: childrenRect.height
    }
}
