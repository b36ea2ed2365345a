import QtQuick
import Quellory.Ui.Theme

// A filled circle in the priority's colour, spoken "Priority: " and the level; nothing for none.
Rectangle {
    id: root

    required property WindowTheme theme
    // TaskPriority's number: 0 none, 1 low, 2 medium, 3 high.
    property int priority: 0
    property real diameter: 8
    readonly property var labels: ["", "Low", "Medium", "High"]

    visible: priority > 0
    implicitWidth: visible ? diameter : 0
    implicitHeight: visible ? diameter : 0
    width: implicitWidth
    height: implicitHeight
    radius: diameter / 2
    color: priority > 0 ? theme.priorityColor(priority) : "transparent"
    Accessible.role: Accessible.StaticText
    Accessible.name: priority > 0 ? "Priority: " + labels[priority] : ""
    Accessible.ignored: priority === 0
}
