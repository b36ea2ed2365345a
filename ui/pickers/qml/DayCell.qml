import QtQuick
import Quellory.Ui.Theme

// One day of the month grid: a tap target the height of a row, its day number and full month
// name for screen readers, the subtle hover fill, and the content centred.
Item {
    id: root

    required property WindowTheme theme
    property string label: ""
    property bool selected: false
    // Whether Tab stops here; a grid makes one of its days the stop and moves among them by arrows.
    property bool tabStop: enabled
    default property alias content: holder.data

    signal tapped()

    activeFocusOnTab: root.tabStop && enabled
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.selected: root.selected
    Accessible.onPressAction: root.tapped()
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: 6
        color: mouse.containsMouse && root.enabled ? root.theme.subtleTint : "transparent"
        border.width: root.activeFocus ? 1 : 0
        border.color: root.theme.accent
    }
    Item {
        id: holder

        anchors.fill: parent
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
