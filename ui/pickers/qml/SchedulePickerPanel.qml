import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Pickers

// The schedule picker panel: the header with "Clear" and "Close", then the day, time and duration
// section, the reminders and, when offered, the repeat section, divided by faint lines. It is
// live: every choice is reported by the model at once.
Column {
    id: root

    required property WindowTheme theme
    required property SchedulePickerModel model

    // The keys start on the month grid's day, which a screen reader reads out as the date.
    function focusStart() {
        dateSection.focusDay();
    }

    Item {
        objectName: "schedulePickerHeader"
        width: root.width
        height: 44

        Text {
            id: headerIcon

            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.theme.iconText(0xF02E)
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 15
            color: root.theme.inkSecondary
        }
        Text {
            anchors.left: headerIcon.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "Schedule"
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
            font.family: root.theme.textFont("caption").family
            font.pixelSize: 14
            font.weight: Font.Bold
            color: root.theme.ink
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            PickerTextButton {
                objectName: "scheduleClear"
                theme: root.theme
                visible: root.model.clearShown
                anchors.verticalCenter: parent.verticalCenter
                text: "Clear"
                onClicked: root.model.clearAll()
            }
            PickerIconButton {
                objectName: "scheduleClose"
                theme: root.theme
                glyph: root.theme.iconText(0xE16A)
                label: "Close"
                onClicked: root.model.close()
            }
        }
    }
    PanelDivider { width: root.width; theme: root.theme }
    ScheduleDateSection {
        id: dateSection

        width: root.width
        theme: root.theme
        model: root.model
    }
    PanelDivider { width: root.width; theme: root.theme }
    RemindersEditor {
        width: root.width
        theme: root.theme
        model: root.model
    }
    PanelDivider { width: root.width; theme: root.theme; visible: root.model.showRepeat }
    RepeatEditor {
        visible: root.model.showRepeat
        width: root.width
        theme: root.theme
        model: root.model
    }
    Item { width: 1; height: 4 }

    // A 1 px line in the divider colour at half opacity.
    component PanelDivider: Rectangle {
        required property WindowTheme theme

        height: 1
        color: theme.divider
        opacity: 0.5
    }
}
