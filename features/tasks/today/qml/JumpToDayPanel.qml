import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Pickers
import Quellory.Ui.Widgets

// "Jump to day": a month calendar whose chosen day becomes the Completed history's last day.
Rectangle {
    id: root

    required property WindowTheme theme
    // The day now shown, as an ISO date ("" for the latest tasks).
    property string selectedDate: ""

    signal picked(string date)
    signal closed

    width: 300
    height: column.height + 16
    radius: 12
    color: root.theme.surfaceRaised
    border.width: 0.5
    border.color: root.theme.border

    // Elevation 8 in the palette's shadow colour at 15 %.
    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        radius: parent.radius
        color: Qt.rgba(root.theme.shadowTint.r, root.theme.shadowTint.g, root.theme.shadowTint.b, 0.15)
    }
    Column {
        id: column

        x: 12
        y: 8
        width: root.width - 24
        spacing: 8

        Item {
            width: column.width
            height: 32

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: ControlIcons.icon(0xEF11)
                    font.family: ControlIcons.family
                    font.pixelSize: 18
                    color: root.theme.inkSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Jump to day"
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("titleMedium", { weight: Font.Bold })
                }
            }
            HeaderIconButton {
                objectName: "jumpClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                glyph: ControlIcons.close
                glyphSize: 20
                tooltip: "Close"
                onActivated: root.closed()
            }
        }
        Rectangle {
            width: column.width
            height: 1
            color: Qt.rgba(root.theme.border.r, root.theme.border.g, root.theme.border.b, 0.5)
        }
        MonthDatePicker {
            objectName: "jumpMonthPicker"
            width: column.width
            theme: root.theme
            selectedDate: root.selectedDate
            onDateSelected: date => root.picked(date)
        }
    }
}
