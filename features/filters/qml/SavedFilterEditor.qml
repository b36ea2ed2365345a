pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Filters.Editor
import Quellory.Ui.Appearance
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The saved-filter editor's layout over its FilterEditorForm: the criteria, the contains text, the
// task-only conditions, the name and colour, the preview, the footer and the validation line.
Rectangle {
    id: editor

    required property FilterEditorForm form
    // The window's Theme; neutral colours stand in without one.
    property WindowTheme theme: null
    readonly property var filledStyle: theme ? theme.filledButton : ({})
    // False inside an overlay panel, which draws the background and the border itself.
    property bool framed: true

    readonly property color inkColor: theme ? theme.ink : "transparent"
    readonly property color softInk: theme ? theme.inkSecondary : "transparent"
    readonly property color mutedInk: theme ? theme.inkMuted : "transparent"
    readonly property color lineColor: theme ? theme.border : "transparent"

    function hexOrMuted(text) {
        return /^#[0-9A-Fa-f]{6}$/.test(text) ? text : editor.mutedInk
    }

    implicitWidth: 440
    implicitHeight: content.implicitHeight + 40
    width: 440
    radius: 12
    color: framed ? (theme ? theme.surfaceRaised : "transparent") : "transparent"
    border.width: framed ? 1 : 0
    border.color: lineColor

    // What a control's list could not be read, with a way to read it again.
    component LoadFailure: Row {
        id: failure

        property string message
        signal retry

        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: failure.message
            textFormat: Text.PlainText
            font: editor.theme ? editor.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
            color: editor.softInk
        }
        ThemedButton {
            theme: editor.theme
            kind: "text"
            text: "Retry"
            onClicked: failure.retry()
        }
    }

    component PlaceGroup: Flow {
        id: group
        property var chips: []
        property string placeholder
        property string addTooltip
        // False while there is no picker to open: the add button is not shown.
        property bool addable: true
        signal add()
        signal remove(string kind, string id)
        spacing: 8

        Rectangle {
            objectName: group.objectName + "_add"
            visible: group.addable
            width: 28
            height: 28
            radius: 14
            border.width: 1
            border.color: editor.lineColor
            color: "transparent"
            Text {
                anchors.centerIn: parent
                text: "+"
                font.pixelSize: 16
                color: editor.inkColor
            }
            ToolTip.visible: addArea.containsMouse
            ToolTip.text: group.addTooltip
            MouseArea {
                id: addArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: group.add()
            }
        }
        Text {
            visible: group.chips.length === 0
            height: 28
            verticalAlignment: Text.AlignVCenter
            text: group.placeholder
            textFormat: Text.PlainText
            font: editor.theme ? editor.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
            color: editor.softInk
        }
        Repeater {
            model: group.chips
            delegate: Rectangle {
                id: removable
                required property var modelData
                height: 28
                width: removableRow.implicitWidth + 10
                radius: 6
                border.width: 1
                border.color: editor.lineColor
                color: "transparent"
                Row {
                    id: removableRow
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        text: removable.modelData.label
                        textFormat: Text.PlainText
                        font: editor.theme ? editor.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
                        color: editor.inkColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Item {
                        width: 28
                        height: 28
                        Accessible.name: "Remove"
                        ToolTip.visible: removeArea.containsMouse
                        ToolTip.text: "Remove " + removable.modelData.label
                        Text {
                            anchors.centerIn: parent
                            text: "\u2715"
                            font.pixelSize: 11
                            color: editor.softInk
                        }
                        MouseArea {
                            id: removeArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: group.remove(removable.modelData.kind, removable.modelData.id)
                        }
                    }
                }
            }
        }
    }

    Column {
        id: content
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 20

        Text {
            objectName: "editorTitle"
            width: parent.width
            text: editor.form.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: editor.theme ? editor.theme.textFont("dialogTitle") : Qt.font({ weight: Font.Normal })
            color: editor.inkColor
        }

        Column {
            width: parent.width
            FilterSectionLabel { text: "Item type"; ink: editor.softInk; theme: editor.theme }
            FilterChipRow {
                objectName: "itemTypeChips"
                width: parent.width
                theme: editor.theme
                chips: editor.form.itemTypeChips
                onChosen: (value) => editor.form.toggleItemType(value)
            }
        }
        Column {
            width: parent.width
            FilterSectionLabel { text: "Where"; ink: editor.softInk; theme: editor.theme }
            LoadFailure {
                objectName: "whereError"
                visible: editor.form.locationsFailed
                message: "Areas and projects could not be loaded."
                onRetry: editor.form.retryLocations()
            }
            PlaceGroup {
                objectName: "whereChips"
                visible: !editor.form.locationsLoading && !editor.form.locationsFailed
                width: parent.width
                chips: editor.form.locationChips
                placeholder: "Anywhere"
                addTooltip: "Add area or project"
                addable: editor.form.locationsPickable
                onAdd: editor.form.addLocation()
                onRemove: (kind, id) => editor.form.removeChip(kind, id)
            }
        }
        Column {
            width: parent.width
            FilterSectionLabel { text: "Tags"; ink: editor.softInk; theme: editor.theme }
            LoadFailure {
                objectName: "tagsError"
                visible: editor.form.tagsFailed
                message: "Tags could not be loaded."
                onRetry: editor.form.retryTags()
            }
            PlaceGroup {
                objectName: "tagChips"
                visible: !editor.form.tagsLoading && !editor.form.tagsFailed
                width: parent.width
                chips: editor.form.tagChips
                placeholder: "Any tag"
                addTooltip: "Add tag"
                addable: editor.form.tagsPickable
                onAdd: editor.form.addTag()
                onRemove: (kind, id) => editor.form.removeChip(kind, id)
            }
        }
        Column {
            width: parent.width
            FilterSectionLabel { text: "Contains text"; ink: editor.softInk; theme: editor.theme }
            TextField {
                objectName: "containsField"
                width: parent.width
                placeholderText: "A word or phrase"
                leftPadding: 30
                text: editor.form.containsText
                onTextEdited: editor.form.containsText = text
                onAccepted: editor.form.save()
                Text {
                    x: 9
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u2315"
                    font.pixelSize: 15
                    color: editor.softInk
                }
            }
        }
        Column {
            width: parent.width
            visible: editor.form.taskConditionsShown
            spacing: 20
            Column {
                width: parent.width
                FilterSectionLabel { text: "Date"; ink: editor.softInk; theme: editor.theme }
                FilterChipRow {
                    objectName: "dateChips"
                    width: parent.width
                    theme: editor.theme
                    chips: editor.form.dateChips
                    onChosen: (value) => editor.form.setDuePreset(value)
                }
            }
            Column {
                width: parent.width
                FilterSectionLabel { text: "Priority"; ink: editor.softInk; theme: editor.theme }
                FilterChipRow {
                    objectName: "priorityChips"
                    width: parent.width
                    theme: editor.theme
                    chips: editor.form.priorityChips
                    onChosen: (value) => editor.form.togglePriority(value)
                }
            }
            Column {
                width: parent.width
                FilterSectionLabel { text: "Status"; ink: editor.softInk; theme: editor.theme }
                FilterChipRow {
                    objectName: "statusChips"
                    width: parent.width
                    theme: editor.theme
                    chips: editor.form.statusChips
                    onChosen: (value) => editor.form.setStatus(value)
                }
            }
        }
        Column {
            width: parent.width
            FilterSectionLabel { text: "Name"; ink: editor.softInk; theme: editor.theme }
            TextField {
                id: nameField
                objectName: "nameField"
                width: parent.width
                placeholderText: "Filter name"
                maximumLength: editor.form.nameMaxLength
                text: editor.form.name
                focus: editor.form.focusName
                onTextEdited: editor.form.name = text
                onAccepted: editor.form.save()
            }
        }
        ColorField {
            objectName: "colorRow"
            width: parent.width
            theme: editor.theme
            value: editor.form.color
            onChosen: color => editor.form.color = color
        }

        // With the column's spacing of 20: 24 above the line and 16 below it.
        Item {
            width: parent.width
            height: 1
            Rectangle {
                objectName: "editorDivider"
                y: 4
                width: parent.width
                height: 1
                color: editor.lineColor
            }
        }

        Row {
            objectName: "preview"
            width: parent.width
            spacing: 10
            Rectangle {
                width: 8
                height: 8
                radius: 4
                anchors.verticalCenter: parent.verticalCenter
                color: editor.hexOrMuted(editor.form.color)
            }
            Column {
                width: parent.width - 18
                Text {
                    width: parent.width
                    text: editor.form.previewName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: editor.theme ? editor.theme.textFont("rowTitle", { weight: Font.DemiBold }) : Qt.font({ weight: Font.Normal })
                    color: editor.form.previewNamed ? editor.inkColor : editor.mutedInk
                }
                Text {
                    objectName: "previewDescription"
                    width: parent.width
                    text: editor.form.previewDescription
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: editor.theme ? editor.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
                    color: editor.softInk
                }
            }
        }

        Column {
            width: parent.width
            spacing: 6
            Item {
                width: parent.width
                height: 40
                ThemedButton {
                    objectName: "clearButton"
                    theme: editor.theme
                    kind: "text"
                    visible: editor.form.clearShown
                    text: "Clear"
                    onClicked: editor.form.clear()
                }
                Row {
                    anchors.right: parent.right
                    spacing: 8
                    ThemedButton {
                        objectName: "cancelButton"
                        theme: editor.theme
                        kind: "text"
                        tone: "secondary"
                        text: "Cancel"
                        onClicked: editor.form.cancel()
                    }
                    ThemedButton {
                        objectName: "applyButton"
                        theme: editor.theme
                        kind: "outlined"
                        visible: editor.form.applyShown
                        text: "Apply"
                        onClicked: editor.form.apply()
                    }
                    Button {
                        id: primary
                        objectName: "primaryButton"
                        enabled: editor.form.saveEnabled
                        text: editor.form.primaryLabel
                        contentItem: Text {
                            // Kept in the layout while the spinner shows, so the button keeps its width.
                            opacity: editor.form.saving ? 0 : 1
                            text: primary.text
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: editor.theme ? editor.theme.textFont("labelLarge") : Qt.font({ weight: Font.Normal })
                            color: editor.theme ? editor.theme.onFill : "transparent"
                        }
                        AppSpinner {
                            objectName: "savingSpinner"
                            anchors.centerIn: parent
                            visible: editor.form.saving
                            theme: editor.theme
                            size: 20
                            color: editor.theme ? editor.theme.onFill : "transparent"
                        }
                        background: Rectangle {
                            implicitWidth: 100
                            implicitHeight: 40
                            radius: 6
                            color: editor.theme ? editor.filledStyle.background : "transparent"
                            opacity: primary.enabled ? 1 : 0.45
                        }
                        onClicked: editor.form.save()
                    }
                }
            }
            Text {
                objectName: "validationMessage"
                anchors.right: parent.right
                visible: text.length > 0
                text: editor.form.validationMessage
                textFormat: Text.PlainText
                font: editor.theme ? editor.theme.textFont("micro") : Qt.font({ weight: Font.Normal })
                color: editor.softInk
            }
        }
    }
}
