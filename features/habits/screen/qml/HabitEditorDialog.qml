pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Habits.Screen
import Quellory.Ui.Appearance
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "HabitEditor": the preview, the templates, the name, the colours, the goal, the
// kind with its target and unit, the schedule and its details, the summary and the save button. The
// host gives `content`, whose "form" is the HabitEditorModel; finishing the form closes the overlay.
Rectangle {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property HabitEditorModel form: dialog.content && dialog.content.form ? dialog.content.form as HabitEditorModel : null
    readonly property var values: dialog.form ? dialog.form.values : ({})

    implicitWidth: Math.min(520, dialog.theme ? dialog.theme.windowWidth - 32 : 520)
    implicitHeight: Math.min(flick.contentHeight + 40 + saveButton.height + 12, 680)
    width: implicitWidth
    height: implicitHeight
    radius: 12
    color: dialog.theme ? dialog.theme.surfaceRaised : "white"
    border.width: 1
    border.color: dialog.theme ? dialog.theme.border : "grey"

    component Caption: Text {
        textFormat: Text.PlainText
        color: dialog.theme ? dialog.theme.inkSecondary : "grey"
        font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
    }
    // Its line is kept while empty, so the fields below never move
    // when an error shows; only a shown error is read out.
    component ErrorLine: Text {
        id: errorLine

        // A column skips an item without width, so the line keeps the column's.
        width: errorLine.parent ? errorLine.parent.width : errorLine.implicitWidth
        height: Math.max(errorLine.implicitHeight, Math.ceil(errorMetrics.height))
        Accessible.ignored: text.length === 0
        textFormat: Text.PlainText
        color: dialog.theme ? dialog.theme.error : "red"
        font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({ weight: Font.Normal })

        FontMetrics {
            id: errorMetrics

            font: errorLine.font
        }
    }
    component Stepper: Row {
        id: stepper

        property string key
        property int value
        property int maximum
        property string unitText

        spacing: 8

        ThemedButton {
            theme: dialog.theme
            kind: "outlined"
            text: "−"
            enabled: stepper.value > 1
            Accessible.name: "Decrease"
            onClicked: dialog.form.setValue(stepper.key, stepper.value - 1)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: stepper.value + " " + stepper.unitText
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.ink : "black"
            font: dialog.theme ? dialog.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
        }
        ThemedButton {
            theme: dialog.theme
            kind: "outlined"
            text: "+"
            enabled: stepper.value < stepper.maximum
            Accessible.name: "Increase"
            onClicked: dialog.form.setValue(stepper.key, stepper.value + 1)
        }
    }

    // Kept in sight below the scrolling form.
    ThemedButton {
        id: saveButton

        objectName: "habitEditorSave"
        theme: dialog.theme
        kind: "filled"
        x: 20
        y: dialog.height - 20 - height
        width: dialog.width - 40
        busy: dialog.form !== null && dialog.form.busy
        text: dialog.form ? dialog.form.saveLabel : ""
        onClicked: dialog.form.submit()
    }

    Flickable {
        id: flick

        x: 20
        y: 20
        width: dialog.width - 40
        height: dialog.height - 40 - saveButton.height - 12
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body

            visible: dialog.form !== null && dialog.theme !== null
            width: flick.width
            spacing: 12

            Text {
                objectName: "habitEditorHeading"
                text: dialog.form ? dialog.form.heading : ""
                textFormat: Text.PlainText
                color: dialog.theme ? dialog.theme.ink : "black"
                font: dialog.theme ? dialog.theme.textFont("dialogTitle") : Qt.font({ weight: Font.Normal })
            }

            Row {
                spacing: 12

                Rectangle {
                    width: 44
                    height: 44
                    radius: 22
                    readonly property color tint: dialog.form ? dialog.form.previewColor : "#E2725B"
                    color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)

                    Text {
                        anchors.centerIn: parent
                        visible: dialog.form !== null && dialog.form.previewIconText.length > 0
                        text: dialog.form ? dialog.form.previewIconText : ""
                        textFormat: Text.PlainText
                        color: parent.tint
                        font.family: dialog.form ? dialog.form.previewIconFont : ""
                        font.pixelSize: 22
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: dialog.form !== null && dialog.form.previewIconText.length === 0
                        text: dialog.form ? dialog.form.previewLetter : ""
                        textFormat: Text.PlainText
                        color: parent.tint
                        font: dialog.theme ? dialog.theme.textFont("titleMedium", { weight: Font.Bold }) : Qt.font({ weight: Font.Bold })
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.form ? dialog.form.previewTitle : ""
                    textFormat: Text.PlainText
                    color: dialog.theme ? dialog.theme.ink : "black"
                    font: dialog.theme ? dialog.theme.textFont("titleMedium") : Qt.font({ weight: Font.Normal })
                }
            }

            Caption { text: dialog.form ? dialog.form.templatesLabel : "" }
            Flickable {
                width: body.width
                height: 32
                contentWidth: templates.width
                clip: true
                flickableDirection: Flickable.HorizontalFlick

                Row {
                    id: templates

                    spacing: 6

                    Repeater {
                        model: dialog.form ? dialog.form.templates : []

                        Rectangle {
                            id: chip

                            required property var modelData
                            required property int index

                            objectName: "habitTemplate_" + chip.index
                            width: chipRow.implicitWidth + 16
                            height: 30
                            radius: 15
                            color: dialog.theme ? dialog.theme.surface : "white"
                            border.width: 1
                            border.color: dialog.theme ? dialog.theme.divider : "grey"
                            Accessible.name: chip.modelData.name
                            Accessible.role: Accessible.Button

                            Row {
                                id: chipRow

                                anchors.centerIn: parent
                                spacing: 4

                                Text {
                                    visible: chip.modelData.iconText.length > 0
                                    text: chip.modelData.iconText
                                    textFormat: Text.PlainText
                                    color: chip.modelData.color
                                    font.family: chip.modelData.iconFont
                                    font.pixelSize: 14
                                }
                                Text {
                                    text: chip.modelData.name
                                    textFormat: Text.PlainText
                                    color: dialog.theme ? dialog.theme.ink : "black"
                                    font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: dialog.form.applyTemplate(chip.index)
                            }
                        }
                    }
                }
            }

            TextField {
                id: nameField

                objectName: "habitNameField"
                width: body.width
                placeholderText: "e.g. Meditate, Drink water"
                text: dialog.values.title !== undefined ? dialog.values.title : ""
                palette.base: dialog.theme ? dialog.theme.surface : "white"
                palette.text: dialog.theme ? dialog.theme.ink : "black"
                palette.placeholderText: dialog.theme ? dialog.theme.inkTertiary : "grey"
                Component.onCompleted: nameField.forceActiveFocus()
                onTextEdited: dialog.form.setValue("title", nameField.text)
                onAccepted: dialog.form.submit()
            }
            ErrorLine { objectName: "habitNameError"; text: dialog.form ? dialog.form.nameError : "" }

            Caption { text: "Appearance" }
            Flow {
                width: body.width
                spacing: 6

                Repeater {
                    model: dialog.form ? dialog.form.swatches : []

                    Rectangle {
                        id: swatch

                        required property var modelData

                        width: 24
                        height: 24
                        radius: 12
                        color: swatch.modelData.color.length > 0 ? swatch.modelData.color : "transparent"
                        border.width: swatch.modelData.selected ? 3 : 1
                        border.color: swatch.modelData.selected ? (dialog.theme ? dialog.theme.ink : "black") : (dialog.theme ? dialog.theme.border : "grey")
                        Accessible.name: swatch.modelData.label
                        Accessible.role: Accessible.Button

                        MouseArea {
                            anchors.fill: parent
                            onClicked: dialog.form.setValue("color", swatch.modelData.color)
                        }
                    }
                }
            }

            IconPicker {
                objectName: "habitIconPicker"
                width: body.width
                theme: dialog.theme
                value: dialog.values.icon !== undefined ? dialog.values.icon : ""
                name: dialog.values.title !== undefined ? dialog.values.title : ""
                accentColor: dialog.form ? dialog.form.previewColor : "#E2725B"
                onChosen: icon => dialog.form.setValue("icon", icon)
            }

            Caption { text: "Goal" }
            SegmentedControl {
                objectName: "habitGoal"
                width: body.width
                theme: dialog.theme
                options: [{ value: false, label: "Build" }, { value: true, label: "Quit / limit" }]
                value: dialog.values.quit === true
                onChosen: chosen => dialog.form.setValue("quit", chosen)
            }

            Caption { text: "Type" }
            SegmentedControl {
                objectName: "habitKind"
                width: body.width
                theme: dialog.theme
                options: dialog.form ? [{ value: false, label: dialog.form.typeLabels[0] }, { value: true, label: dialog.form.typeLabels[1] }] : []
                value: dialog.values.measured === true
                onChosen: chosen => dialog.form.setValue("measured", chosen)
            }

            Row {
                visible: dialog.values.measured === true
                spacing: 8

                TextField {
                    id: targetField

                    objectName: "habitTargetField"
                    width: (body.width - 8) / 2
                    placeholderText: dialog.form ? dialog.form.targetHint : ""
                    text: dialog.values.target !== undefined ? dialog.values.target : ""
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    onTextEdited: dialog.form.setValue("target", targetField.text)
                    onAccepted: dialog.form.submit()
                }
                TextField {
                    id: unitField

                    objectName: "habitUnitField"
                    width: (body.width - 8) / 2
                    placeholderText: "Unit (glasses)"
                    text: dialog.values.unit !== undefined ? dialog.values.unit : ""
                    onTextEdited: dialog.form.setValue("unit", unitField.text)
                    onAccepted: dialog.form.submit()
                }
            }
            ErrorLine { objectName: "habitTargetError"; text: dialog.form ? dialog.form.targetError : "" }

            Caption { text: "Schedule" }
            SegmentedControl {
                objectName: "habitSchedule"
                width: body.width
                theme: dialog.theme
                options: [{ value: "daily", label: "Daily" }, { value: "weekdays", label: "Weekdays" },
                          { value: "times", label: "Times" }, { value: "every", label: "Interval" }]
                value: dialog.values.schedule
                onChosen: chosen => dialog.form.setValue("schedule", chosen)
            }

            Row {
                visible: dialog.values.schedule === "weekdays"
                spacing: 8

                Repeater {
                    model: [{ letter: "M", name: "Monday" }, { letter: "T", name: "Tuesday" }, { letter: "W", name: "Wednesday" },
                            { letter: "T", name: "Thursday" }, { letter: "F", name: "Friday" }, { letter: "S", name: "Saturday" },
                            { letter: "S", name: "Sunday" }]

                    Rectangle {
                        id: dayButton

                        required property var modelData
                        required property int index
                        readonly property bool chosen: dialog.values.days !== undefined && dialog.values.days.indexOf(dayButton.index + 1) >= 0

                        width: 32
                        height: 32
                        radius: 16
                        color: dayButton.chosen ? (dialog.theme ? dialog.theme.accent : "black") : "transparent"
                        border.width: 1
                        border.color: dialog.theme ? dialog.theme.border : "grey"
                        Accessible.name: dayButton.modelData.name
                        Accessible.role: Accessible.Button
                        Accessible.checkable: true
                        Accessible.checked: dayButton.chosen

                        Text {
                            anchors.centerIn: parent
                            text: dayButton.modelData.letter
                            textFormat: Text.PlainText
                            color: dayButton.chosen ? (dialog.theme ? dialog.theme.onFill : "white") : (dialog.theme ? dialog.theme.ink : "black")
                            font: dialog.theme ? dialog.theme.textFont("labelMedium") : Qt.font({ weight: Font.Normal })
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: dialog.form.toggleDay(dayButton.index + 1)
                        }
                    }
                }
            }
            ErrorLine { text: dialog.form ? dialog.form.daysError : "" }

            Column {
                visible: dialog.values.schedule === "times"
                width: body.width
                spacing: 8

                SegmentedControl {
                    width: body.width
                    theme: dialog.theme
                    options: [{ value: "week", label: "Per week" }, { value: "month", label: "Per month" }]
                    value: dialog.values.period
                    onChosen: chosen => dialog.form.setValue("period", chosen)
                }
                Stepper {
                    visible: dialog.values.measured !== true
                    key: "times"
                    value: dialog.values.times !== undefined ? dialog.values.times : 3
                    maximum: 30
                    unitText: "times per " + dialog.values.period
                }
                Caption { visible: dialog.values.measured !== true && dialog.values.quit !== true; text: "Counting" }
                SegmentedControl {
                    visible: dialog.values.measured !== true && dialog.values.quit !== true
                    width: body.width
                    theme: dialog.theme
                    options: [{ value: false, label: "Separate days" }, { value: true, label: "Same day OK" }]
                    value: dialog.values.sameDayOk === true
                    onChosen: chosen => dialog.form.setValue("sameDayOk", chosen)
                }
            }

            Column {
                visible: dialog.values.schedule === "every"
                width: body.width
                spacing: 8

                Stepper {
                    key: "interval"
                    value: dialog.values.interval !== undefined ? dialog.values.interval : 3
                    maximum: 90
                    unitText: dialog.values.interval === 1 ? "day" : "days"
                }
                SegmentedControl {
                    width: body.width
                    theme: dialog.theme
                    options: [{ value: false, label: "On schedule" }, { value: true, label: "After completion" }]
                    value: dialog.values.afterCompletion === true
                    onChosen: chosen => dialog.form.setValue("afterCompletion", chosen)
                }
            }

            Text {
                objectName: "habitEditorSummary"
                width: body.width
                text: dialog.form ? dialog.form.summary : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: dialog.theme ? dialog.theme.inkSecondary : "grey"
                font: dialog.theme ? dialog.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
            }

        }
    }
}
