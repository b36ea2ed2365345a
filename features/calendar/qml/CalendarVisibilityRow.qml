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
    CheckBox {
        id: check
        objectName: "calendarVisible"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: root.calendar.visible
        Accessible.name: root.calendar.name
        onToggled: root.toggled()
    }
}
