import QtQuick
import Quellory.Ui.Theme

// A flag in the priority's colour, spoken "Priority: " and the level; nothing for none.
Text {
    id: root

    required property WindowTheme theme
    // TaskPriority's number: 0 none, 1 low, 2 medium, 3 high.
    property int priority: 0
    property real iconSize: 14
    readonly property var labels: ["", "Low", "Medium", "High"]

    visible: priority > 0
    width: visible ? implicitWidth : 0
    height: visible ? implicitHeight : 0
    text: priority > 0 ? theme.iconText(0xE28E) : ""
    textFormat: Text.PlainText
    font.family: theme.iconFontFamily
    font.pixelSize: iconSize
    color: priority > 0 ? theme.priorityColor(priority) : "transparent"
    Accessible.role: Accessible.StaticText
    Accessible.name: priority > 0 ? "Priority: " + labels[priority] : ""
    Accessible.ignored: priority === 0
}
