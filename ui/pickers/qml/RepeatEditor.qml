pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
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
        // Seven circles, Monday to Sunday, spread across the row; a lit one is filled with the ink.
        Row {
            id: weekdayRow

            // The lit weekdays' keys ("0" is Monday).
            readonly property var litDays: root.model.weekdayKeys

            visible: root.model.frequency === "weekly" && root.model.scheduleType === "fixed"
            width: parent.width
            spacing: (width - 7 * 28) / 6

            Repeater {
                model: ["M", "T", "W", "T", "F", "S", "S"]

                Rectangle {
                    id: circle

                    required property string modelData
                    required property int index
                    readonly property bool selected: weekdayRow.litDays.indexOf(String(circle.index)) >= 0
                    readonly property var names: ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                                  "Saturday", "Sunday"]

                    objectName: "weekday_" + index
                    width: 28
                    height: 28
                    radius: 14
                    color: circle.selected ? root.theme.ink : "transparent"
                    border.width: circle.selected ? 0 : 1
                    border.color: root.theme.divider
                    activeFocusOnTab: true
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: circle.names[circle.index]
                    Accessible.checked: circle.selected
                    Accessible.onPressAction: root.model.toggleWeekday(circle.index)
                    Keys.onSpacePressed: root.model.toggleWeekday(circle.index)

                    Behavior on color { ColorAnimation { duration: 150 } }

                    Text {
                        anchors.centerIn: parent
                        text: circle.modelData
                        textFormat: Text.PlainText
                        font: root.theme.textFont("caption", { weight: circle.selected ? Font.Bold : Font.Normal })
                        color: circle.selected ? root.theme.background : root.theme.ink
                    }
                    MouseArea {
                        id: circleMouse

                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        ToolTip.visible: circleMouse.containsMouse
                        ToolTip.text: circle.names[circle.index]
                        onClicked: root.model.toggleWeekday(circle.index)
                    }
                }
            }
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
        // Never / After n times / On a day: a radio row each; a row's own control works only while
        // the row is lit, and is faded otherwise.
        EndOptionRow {
            theme: root.theme
            model: root.model
            key: "never"
            label: "Never"
        }
        EndOptionRow {
            theme: root.theme
            model: root.model
            key: "afterCount"
            label: "After"

            Row {
                spacing: 6
                enabled: root.model.endCondition === "afterCount"
                opacity: enabled ? 1 : 0.4

                Behavior on opacity { NumberAnimation { duration: 150 } }

                PickerIconButton {
                    objectName: "endCountDown"
                    theme: root.theme
                    glyph: "\u2212"
                    glyphFamily: root.theme.textFont("caption").family
                    label: "Fewer times"
                    enabled: parent.enabled && root.model.endCount > 1
                    onClicked: root.model.setEndCount(root.model.endCount - 1)
                }
                Text {
                    objectName: "endCountText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: (root.model.endCount || 10) + " times"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("caption")
                    color: root.theme.ink
                }
                PickerIconButton {
                    objectName: "endCountUp"
                    theme: root.theme
                    glyph: "+"
                    glyphFamily: root.theme.textFont("caption").family
                    label: "More times"
                    enabled: parent.enabled
                    onClicked: root.model.setEndCount(root.model.endCount + 1)
                }
            }
        }
        EndOptionRow {
            theme: root.theme
            model: root.model
            key: "onDate"
            label: "On"

            Rectangle {
                objectName: "endDate_pick"
                enabled: root.model.endCondition === "onDate"
                opacity: enabled ? 1 : 0.4
                implicitWidth: dateRow.implicitWidth + 16
                implicitHeight: 28
                radius: 4
                color: dateMouse.containsMouse ? root.theme.subtleTint : "transparent"
                border.width: 1
                border.color: root.theme.divider
                Accessible.role: Accessible.Button
                Accessible.name: "Pick an end date"
                Accessible.onPressAction: root.model.pickEndDate()

                Behavior on opacity { NumberAnimation { duration: 150 } }

                Row {
                    id: dateRow

                    anchors.centerIn: parent
                    spacing: 6

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model.endDateLabel
                        textFormat: Text.PlainText
                        font: root.theme.textFont("caption")
                        color: root.theme.ink
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.theme.iconText(0xF4BC)
                        textFormat: Text.PlainText
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 12
                        color: root.theme.inkSecondary
                    }
                }
                MouseArea {
                    id: dateMouse

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    ToolTip.visible: containsMouse
                    ToolTip.text: "Pick an end date"
                    onClicked: root.model.pickEndDate()
                }
            }
        }
    }

    // One end option: a 16 px radio circle, its label in a 44 wide box so the controls line up,
    // then the option's own control.
    component EndOptionRow: Row {
        id: option

        required property WindowTheme theme
        required property SchedulePickerModel model
        required property string key
        required property string label
        default property alias control: trailing.data
        readonly property bool lit: option.model.endCondition === option.key

        spacing: 8

        Rectangle {
            objectName: "end_" + option.key
            anchors.verticalCenter: parent.verticalCenter
            width: 68
            height: 28
            color: "transparent"
            Accessible.role: Accessible.RadioButton
            Accessible.name: option.label
            Accessible.checked: option.lit
            Accessible.onPressAction: option.model.setEndCondition(option.key)

            Rectangle {
                id: radio

                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: 8
                color: "transparent"
                border.width: 2
                border.color: option.lit ? option.theme.ink : option.theme.inkSecondary

                Rectangle {
                    anchors.centerIn: parent
                    visible: option.lit
                    width: 6
                    height: 6
                    radius: 3
                    color: option.theme.ink
                }
            }
            Text {
                anchors.left: radio.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                text: option.label
                textFormat: Text.PlainText
                font: option.theme.textFont("caption", { weight: option.lit ? Font.Bold : Font.Normal })
                color: option.theme.ink
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: option.model.setEndCondition(option.key)
            }
        }
        Item {
            id: trailing

            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            width: implicitWidth
            height: Math.max(implicitHeight, 28)
        }
    }
}
