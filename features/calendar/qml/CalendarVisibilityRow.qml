import QtQuick
import QtQuick.Controls
import Quellory.Ui.Theme

// One calendar: its colour swatch (opens the colour menu), its name, and whether it is shown.
Item {
    id: root

    required property WindowTheme theme
    required property var calendar

    signal toggled()
    signal colorMenuAsked(real x, real y)

    implicitHeight: root.theme.rowHeight

    Item {
        id: swatchArea
        objectName: "calendarSwatch"
        width: root.theme.rowHeight
        height: root.theme.rowHeight
        Accessible.role: Accessible.Button
        Accessible.name: "Calendar color"

        Rectangle {
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 3
            color: root.calendar.swatch
        }
        HoverHandler { id: swatchHover; cursorShape: Qt.PointingHandCursor }
        ToolTip.visible: swatchHover.hovered
        ToolTip.delay: 500
        ToolTip.text: "Calendar color"
        TapHandler {
            onTapped: (point) => {
                const at = swatchArea.mapToItem(null, point.position.x, point.position.y)
                root.colorMenuAsked(at.x, at.y)
            }
        }
    }
    Text {
        objectName: "calendarName"
        anchors.left: swatchArea.right
        anchors.right: check.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.calendar.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: root.theme.textFont("bodyMedium")
        color: root.calendar.visible ? root.theme.ink : root.theme.inkMuted
    }
    // The check box: drawn here, its state always the calendar's.
    Rectangle {
        id: check
        objectName: "calendarVisible"
        readonly property bool checked: root.calendar.visible
        anchors.right: parent.right
        anchors.rightMargin: (root.theme.rowHeight - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        radius: 4
        color: check.checked ? root.theme.accent : "transparent"
        border.width: check.checked ? 0 : 1.5
        border.color: root.theme.inkTertiary
        Accessible.role: Accessible.CheckBox
        Accessible.name: root.calendar.name
        Accessible.checkable: true
        Accessible.checked: check.checked

        Text {
            anchors.centerIn: parent
            visible: check.checked
            text: "\u2713"
            textFormat: Text.PlainText
            font: root.theme.textFont("labelMedium", { weight: Font.Bold })
            color: root.theme.onFill
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -((root.theme.rowHeight - parent.width) / 2)
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggled()
        }
    }
}
