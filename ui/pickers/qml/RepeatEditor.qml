import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Pickers

// The repeat section: on or off; then how often, every how many, fixed or from completion, the
// weekdays, the monthly anchor, and when the series ends.
Column {
    id: root

    required property WindowTheme theme
    required property SchedulePickerModel model

    spacing: 8
    padding: 12

    // The whole row is the control; the switch only shows the state.
    Rectangle {
        objectName: "repeat_on"
        width: root.width - 2 * root.padding
        height: 28
        radius: 8
        color: repeatMouse.containsMouse ? root.theme.subtleTint : "transparent"
        activeFocusOnTab: true
        Accessible.role: Accessible.CheckBox
        Accessible.name: "REPEAT"
        Accessible.checked: root.model.repeatOn
        Accessible.onPressAction: root.model.setRepeatOn(!root.model.repeatOn)
        Keys.onSpacePressed: root.model.setRepeatOn(!root.model.repeatOn)

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.theme.iconText(0xEEDD)
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 13
                color: root.theme.inkSecondary
            }
            PickerSectionTitle {
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                text: "REPEAT"
            }
        }
        Rectangle {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 18
            radius: 9
            color: root.model.repeatOn ? root.theme.ink : root.theme.divider
            Accessible.ignored: true

            Rectangle {
                x: root.model.repeatOn ? parent.width - width - 2 : 2
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 7
                color: root.theme.surface

                Behavior on x { NumberAnimation { duration: 150 } }
            }
        }
        MouseArea {
            id: repeatMouse

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.model.setRepeatOn(!root.model.repeatOn)
        }
    }

    Column {
        visible: root.model.repeatOn
        width: root.width - 2 * root.padding
        spacing: 8

        ChoiceRow {
            width: parent.width
            theme: root.theme
            namePrefix: "frequency"
            selectedKeys: [root.model.frequency]
            choices: [{ key: "daily", label: "Daily" }, { key: "weekly", label: "Weekly" },
                      { key: "monthly", label: "Monthly" }, { key: "yearly", label: "Yearly" }]
            onChosen: key => root.model.setFrequency(key)
        }
        Row {
            spacing: 6

            PickerIconButton {
                objectName: "intervalDown"
                theme: root.theme
                glyph: "\u2212"
                glyphFamily: root.theme.textFont("caption").family
                label: "Fewer"
                enabled: root.model.interval > 1
                onClicked: root.model.setInterval(root.model.interval - 1)
            }
            Text {
                objectName: "intervalText"
                anchors.verticalCenter: parent.verticalCenter
                text: "Every " + root.model.interval + " " + root.model.intervalUnit
                textFormat: Text.PlainText
                font.family: root.theme.textFont("caption").family
                font.pixelSize: 12
                color: root.theme.ink
            }
            PickerIconButton {
                objectName: "intervalUp"
                theme: root.theme
                glyph: "+"
                glyphFamily: root.theme.textFont("caption").family
                label: "More"
                onClicked: root.model.setInterval(root.model.interval + 1)
            }
        }
        ChoiceRow {
            width: parent.width
            theme: root.theme
            namePrefix: "scheduleType"
            selectedKeys: [root.model.scheduleType]
            choices: [{ key: "fixed", label: "Fixed" }, { key: "relative", label: "After completion" }]
            onChosen: key => root.model.setScheduleType(key)
        }
        Text {
            visible: root.model.frequency === "weekly" && root.model.scheduleType === "fixed"
            text: "On"
            textFormat: Text.PlainText
            font: root.theme.textFont("caption")
            color: root.theme.inkSecondary
        }
        ChoiceRow {
            visible: root.model.frequency === "weekly" && root.model.scheduleType === "fixed"
            width: parent.width
            theme: root.theme
            namePrefix: "weekday"
            spacing: 4
            selectedKeys: root.model.weekdayKeys
            choices: [{ key: "0", label: "M" }, { key: "1", label: "T" }, { key: "2", label: "W" },
                      { key: "3", label: "T" }, { key: "4", label: "F" }, { key: "5", label: "S" },
                      { key: "6", label: "S" }]
            onChosen: key => root.model.toggleWeekday(Number(key))
        }
        Text {
            visible: root.model.frequency === "monthly" && root.model.scheduleType === "fixed" && root.model.hasDate
            text: "Comes back"
            textFormat: Text.PlainText
            font: root.theme.textFont("caption")
            color: root.theme.inkSecondary
        }
        ChoiceRow {
            visible: root.model.frequency === "monthly" && root.model.scheduleType === "fixed" && root.model.hasDate
            width: parent.width
            theme: root.theme
            namePrefix: "monthAnchor"
            selectedKeys: [root.model.monthAnchor]
            choices: [{ key: "day", label: root.model.monthDayText }, { key: "weekday", label: root.model.monthWeekdayText }]
            onChosen: key => root.model.setMonthAnchor(key)
        }

        Text {
            text: "Ends"
            textFormat: Text.PlainText
            font: root.theme.textFont("caption")
            color: root.theme.inkSecondary
        }
        ChoiceRow {
            width: parent.width
            theme: root.theme
            namePrefix: "end"
            selectedKeys: [root.model.endCondition]
            choices: [{ key: "never", label: "Never" }, { key: "afterCount", label: "After " + (root.model.endCount || 10) + " times" },
                      { key: "onDate", label: "On " + root.model.endDateLabel }]
            onChosen: key => root.model.setEndCondition(key)
        }
        Row {
            visible: root.model.endCondition === "afterCount"
            spacing: 6

            PickerIconButton {
                objectName: "endCountDown"
                theme: root.theme
                glyph: "\u2212"
                glyphFamily: root.theme.textFont("caption").family
                label: "Fewer times"
                enabled: root.model.endCount > 1
                onClicked: root.model.setEndCount(root.model.endCount - 1)
            }
            PickerIconButton {
                objectName: "endCountUp"
                theme: root.theme
                glyph: "+"
                glyphFamily: root.theme.textFont("caption").family
                label: "More times"
                onClicked: root.model.setEndCount(root.model.endCount + 1)
            }
        }
        ChoiceRow {
            visible: root.model.endCondition === "onDate"
            width: parent.width
            theme: root.theme
            namePrefix: "endDate"
            choices: [{ key: "pick", label: "Pick an end date" }]
            onChosen: root.model.pickEndDate()
        }
    }
}
