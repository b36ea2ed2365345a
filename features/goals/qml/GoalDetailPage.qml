pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Goals
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One goal, edited in place: the cover image, the title, the status and type chips, the parent link,
// the progress panel and log, the target date row, tags, the description, sub-goals, linked tasks
// and dates, with the completion bar at the bottom and the overflow menu in the app bar. While the
// goal loads, fails, is missing or is being deleted the page shows that state instead.
Item {
    id: root

    required property GoalDetailModel page
    required property WindowTheme theme
    // The goal's connections panel, when the window gives one.
    property Item connections: null

    readonly property var goal: root.page.goal
    readonly property var panel: root.page.panel
    readonly property var tasks: root.page.tasks
    readonly property bool ready: root.page.state === "ready"

    function colorNamed(name: string): color {
        switch (name) {
        case "success": return root.theme.success
        case "accent": return root.theme.accent
        case "warning": return root.theme.warning
        case "info": return root.theme.info
        case "ink": return root.theme.ink
        case "inkMuted": return root.theme.inkMuted
        case "inkTertiary": return root.theme.inkTertiary
        default: return root.theme.inkSecondary
        }
    }
    function progressColor(step: int): color {
        return Qt.alpha(root.theme.success, 0.55 + 0.15 * step)
    }

    component SectionLabel: Text {
        textFormat: Text.PlainText
        color: root.theme.inkTertiary
        font: root.theme.textFont("labelSmall", { weight: Font.Bold, letterSpacing: 0.8 })
    }
    component Glyph: Text {
        property int size: 18

        textFormat: Text.PlainText
        font.family: root.theme.iconFontFamily
        font.pixelSize: size
        color: root.theme.inkTertiary
    }
    component Bar: Rectangle {
        property real value: 0
        property int step: 0

        height: 6
        radius: height / 2
        color: Qt.alpha(root.theme.ink, 0.08)

        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, parent.value))
            height: parent.height
            radius: parent.radius
            color: root.progressColor(parent.step)
        }
    }
    // A tappable area announced as a button; its children lie over it as given.
    component Tap: Item {
        id: tap

        property string label
        property string tooltip
        property real borderRadius: 0
        readonly property bool hovered: tapArea.containsMouse

        signal activated()

        Accessible.role: Accessible.Button
        Accessible.name: tap.label

        Rectangle {
            anchors.fill: parent
            radius: tap.borderRadius
            color: tap.hovered ? root.theme.hoverOverlay : "transparent"
        }
        MouseArea {
            id: tapArea

            z: 1
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: tap.activated()
        }
        ToolTip.visible: tap.tooltip !== "" && tap.hovered
        ToolTip.text: tap.tooltip
    }
    component BackButton: Tap {
        objectName: "goalBack"
        label: "Back"
        width: 40
        height: 40
        onActivated: root.page.back()

        Glyph { anchors.centerIn: parent; text: "\ue5e0"; size: 20; color: root.theme.ink }
    }

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    // The states other than a loaded goal: a header with Back, then what the state says.
    BackButton {
        x: 12
        y: 12
        visible: root.page.state === "failed" || root.page.state === "missing"
    }
    Column {
        id: loadingColumn

        objectName: "goalLoading"
        visible: root.page.state === "loading"
        x: 20
        y: 20
        width: Math.min(720, root.width - 40)
        spacing: 14

        Text {
            text: "Goal"
            textFormat: Text.PlainText
            color: root.theme.inkMuted
            font: root.theme.textFont("headlineSmall", { weight: Font.Bold })
        }
        Repeater {
            model: 5

            Rectangle {
                required property int index

                width: loadingColumn.width * (index % 2 === 0 ? 0.9 : 0.6)
                height: 14
                radius: 4
                color: root.theme.hoverOverlay
            }
        }
    }
    ErrorStateView {
        objectName: "goalFailed"
        visible: root.page.state === "failed"
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 480)
        model: root.page.errorState as ErrorStateModel
        theme: root.theme
    }
    Column {
        objectName: "goalMissing"
        visible: root.page.state === "missing"
        anchors.centerIn: parent
        spacing: 12

        Glyph { anchors.horizontalCenter: parent.horizontalCenter; text: "\ue153"; size: 64; color: root.theme.inkMuted }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Goal not found"
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleMedium", { weight: Font.Bold })
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "This goal may have been deleted"
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
    }

    // The app bar of a loaded goal: Back and the overflow menu.
    Item {
        id: appBar

        visible: root.ready
        width: root.width
        height: 56

        BackButton { x: 12; anchors.verticalCenter: parent.verticalCenter }
        Tap {
            id: moreButton

            objectName: "goalMenu"
            label: "More"
            width: 40
            height: 40
            x: parent.width - width - 12
            anchors.verticalCenter: parent.verticalCenter
            onActivated: {
                const at = moreButton.mapToItem(null, 0, 0)
                root.page.openOverflowMenu(at.x, at.y, moreButton.width, moreButton.height)
            }

            Glyph { anchors.centerIn: parent; text: "\ue5d4"; size: 20; color: root.theme.ink }
        }
    }

    // At most 720 wide: the goal at the top, its connections at the bottom of the window.
    DetailPageFrame {
        id: flick

        objectName: "goalSheet"
        visible: root.ready
        y: appBar.height
        width: root.width
        height: root.height - appBar.height - completionBar.height
        maximumWidth: 720
        compact: root.theme.compact

        header: Column {
            id: body

            readonly property real inset: 20

            width: parent ? parent.width : 0

            // 1. Cover image, full width.
            Item {
                objectName: "goalCover"
                visible: (root.goal.coverUrl ?? "") !== ""
                width: body.width
                height: visible ? 180 : 0
                Accessible.role: Accessible.Button
                Accessible.name: "Goal cover image. Double tap to change it."

                Rectangle {
                    anchors.fill: parent
                    color: root.theme.surfaceSunken
                    visible: cover.status !== Image.Ready
                }
                Image {
                    id: cover

                    anchors.fill: parent
                    source: root.goal.coverUrl ?? ""
                    fillMode: Image.PreserveAspectCrop
                    // Covers are large and shown once; the shared pixmap cache would keep them past the page.
                    cache: false
                    asynchronous: true
                    clip: true
                }
                Row {
                    objectName: "goalCoverFailed"
                    anchors.centerIn: parent
                    visible: cover.status === Image.Error
                    spacing: 8

                    Glyph { text: "\ue3ad"; color: root.theme.inkMuted }
                    Text {
                        text: "Image failed to load"
                        textFormat: Text.PlainText
                        color: root.theme.inkMuted
                        font: root.theme.textFont("bodySmall")
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.page.changeCover()
                }
            }

            // 2. Title.
            Item { width: 1; height: (root.goal.coverUrl ?? "") !== "" ? 12 : 8 }
            InlineRenameField {
                id: titleField

                objectName: "goalPageTitle"
                x: body.inset
                width: body.width - 2 * body.inset
                initialText: root.goal.title ?? ""
                text: root.page.titleText
                outside: "save"
                maximumLength: 500
                color: root.theme.ink
                font: root.theme.textFont("headlineSmall", { weight: Font.Bold })
                Accessible.name: "Goal title"
                onTextEdited: root.page.setTitleText(titleField.text)
                onActiveFocusChanged: root.page.setTitleFocused(titleField.activeFocus)
                onSubmitted: root.page.saveTitle()
                onCancelled: root.page.revertTitle()
            }

            // 3. Status and type chips.
            Item { width: 1; height: 12 }
            Row {
                x: body.inset
                spacing: 8

                Tap {
                    id: statusChip

                    objectName: "goalStatusChip"
                    label: root.goal.statusLabel ?? ""
                    borderRadius: 6
                    width: statusRow.implicitWidth + 16
                    height: 26
                    onActivated: {
                        const at = statusChip.mapToItem(null, 0, 0)
                        root.page.openStatusMenu(at.x, at.y, statusChip.width, statusChip.height)
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        readonly property color tint: root.colorNamed(root.goal.statusColor ?? "")
                        color: Qt.alpha(tint, 0.1)
                        border.color: Qt.alpha(tint, 0.3)
                    }
                    Row {
                        id: statusRow

                        anchors.centerIn: parent
                        spacing: 2

                        Text {
                            text: root.goal.statusLabel ?? ""
                            textFormat: Text.PlainText
                            color: root.colorNamed(root.goal.statusColor ?? "")
                            font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                        }
                        Glyph {
                            text: "\ue5cf"
                            size: 14
                            color: Qt.alpha(root.colorNamed(root.goal.statusColor ?? ""), 0.6)
                        }
                    }
                }
                Tap {
                    id: typeChip

                    objectName: "goalTypeChip"
                    label: root.goal.typeLabel ?? ""
                    borderRadius: 6
                    width: typeRow.implicitWidth + 16
                    height: 26
                    onActivated: {
                        const at = typeChip.mapToItem(null, 0, 0)
                        root.page.openTypeMenu(at.x, at.y, typeChip.width, typeChip.height)
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: "transparent"
                        border.color: root.theme.divider
                    }
                    Row {
                        id: typeRow

                        anchors.centerIn: parent
                        spacing: 4

                        Glyph { text: root.goal.typeIcon ?? ""; size: 14; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.goal.typeLabel ?? ""
                            textFormat: Text.PlainText
                            color: root.theme.inkTertiary
                            font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                        }
                        Glyph { text: "\ue5cf"; size: 14; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }

            // 4. Parent link.
            Item { width: 1; height: 12; visible: parentLink.visible }
            Tap {
                id: parentLink

                objectName: "goalParentLink"
                visible: (root.goal.parentTitle ?? "") !== ""
                x: body.inset
                label: "Part of " + (root.goal.parentTitle ?? "")
                borderRadius: 6
                width: Math.min(parentRow.implicitWidth + 8, body.width - 2 * body.inset)
                height: 24
                onActivated: root.page.openGoal(root.goal.parentId)

                Row {
                    id: parentRow

                    anchors.verticalCenter: parent.verticalCenter
                    x: 4
                    spacing: 4

                    Glyph { text: "\ue5d8"; size: 14 }
                    Text {
                        text: "Part of " + (root.goal.parentTitle ?? "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("labelSmall")
                    }
                }
            }

            // 5. Progress panel.
            Item { width: 1; height: 32; visible: progressPanel.visible }
            Rectangle {
                id: progressPanel

                objectName: "goalProgressPanel"
                visible: root.goal.showsPanel ?? false
                x: body.inset
                width: body.width - 2 * body.inset
                height: panelColumn.implicitHeight + 32
                radius: 12
                color: root.theme.surfaceSunken
                border.color: root.theme.divider

                Column {
                    id: panelColumn

                    x: 16
                    y: 16
                    width: parent.width - 32

                    Row {
                        spacing: 6

                        Text {
                            id: numberText

                            objectName: "goalProgressNumber"
                            visible: !(root.panel.textOnly ?? false)
                            text: root.panel.number ?? ""
                            textFormat: Text.PlainText
                            color: root.colorNamed(root.panel.numberColor ?? "")
                            font: root.theme.textFont("headlineMedium", { weight: Font.Bold })
                        }
                        Text {
                            objectName: "goalProgressSuffix"
                            anchors.baseline: numberText.visible ? numberText.baseline : undefined
                            text: root.panel.suffix ?? ""
                            textFormat: Text.PlainText
                            color: root.colorNamed(root.panel.suffixColor ?? "")
                            font: root.theme.textFont("bodyMedium", { weight: (root.panel.suffixBold ?? false) ? Font.Bold : Font.Medium })
                        }
                    }
                    Item { width: 1; height: 12 }
                    Bar {
                        width: panelColumn.width
                        height: 8
                        value: root.panel.fraction ?? 0
                        step: root.panel.step ?? 0
                    }
                    Item { width: 1; height: 8 }
                    Item {
                        width: panelColumn.width
                        height: Math.max(percent.implicitHeight, updateButton.visible ? updateButton.height : 0)

                        Text {
                            id: percent

                            objectName: "goalProgressPercent"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.panel.percentText ?? ""
                            textFormat: Text.PlainText
                            color: root.theme.inkTertiary
                            font: root.theme.textFont("labelSmall",)
                        }
                        Tap {
                            id: updateButton

                            objectName: "goalUpdateProgress"
                            visible: root.panel.showsUpdate ?? false
                            anchors.right: parent.right
                            label: "Update progress"
                            borderRadius: 6
                            width: updateRow.implicitWidth + 24
                            height: updateRow.implicitHeight + 16
                            onActivated: root.page.logProgress()

                            Rectangle {
                                anchors.fill: parent
                                radius: 6
                                color: root.theme.surface
                                border.color: root.theme.border
                            }
                            Row {
                                id: updateRow

                                anchors.centerIn: parent
                                spacing: 4

                                Glyph { text: "\ue145"; size: 14; anchors.verticalCenter: parent.verticalCenter }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "Update"
                                    textFormat: Text.PlainText
                                    color: root.theme.ink
                                    font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                                }
                            }
                        }
                    }
                }
            }

            // 6. Progress log.
            Item { width: 1; height: 20; visible: progressLog.visible }
            Column {
                id: progressLog

                objectName: "goalProgressLog"
                visible: (root.goal.showsLog ?? false) && root.page.logState !== "hidden"
                x: body.inset
                width: body.width - 2 * body.inset
                spacing: 8

                SectionLabel { text: "PROGRESS LOG" }
                Rectangle {
                    visible: root.page.logState === "empty"
                    width: progressLog.width
                    height: emptyLog.implicitHeight + 32
                    radius: 12
                    color: root.theme.surfaceSunken
                    border.color: root.theme.divider

                    Text {
                        id: emptyLog

                        x: 16
                        y: 16
                        width: parent.width - 32
                        wrapMode: Text.Wrap
                        text: "Use Update above to record your first entry."
                        textFormat: Text.PlainText
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("bodySmall")
                    }
                }
                Rectangle {
                    visible: root.page.logState === "entries"
                    width: progressLog.width
                    height: logColumn.implicitHeight
                    radius: 12
                    color: root.theme.surfaceSunken
                    border.color: root.theme.divider

                    Column {
                        id: logColumn

                        width: parent.width

                        ProgressSparkline {
                            objectName: "goalProgressChart"
                            visible: root.page.chartPoints.length >= 2
                            width: logColumn.width
                            height: visible ? 90 + 32 : 0
                            points: root.page.chartPoints
                            lineColor: root.theme.success
                        }
                        Repeater {
                            model: root.page.logRows

                            Column {
                                id: logRow

                                required property var modelData
                                required property int index

                                objectName: "goalLogRow_" + index
                                width: logColumn.width

                                Rectangle {
                                    visible: logRow.index > 0 || root.page.chartPoints.length >= 2
                                    x: 16
                                    width: logRow.width - 32
                                    height: 1
                                    color: root.theme.divider
                                }
                                Item {
                                    width: logRow.width
                                    height: entryColumn.implicitHeight + 24

                                    Column {
                                        id: entryColumn

                                        x: 16
                                        y: 12
                                        width: parent.width - 32 - dayText.width - 12
                                        spacing: 2

                                        Text {
                                            text: logRow.modelData.value
                                            textFormat: Text.PlainText
                                            color: root.theme.ink
                                            font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
                                        }
                                        Text {
                                            visible: logRow.modelData.note !== ""
                                            width: parent.width
                                            wrapMode: Text.Wrap
                                            text: logRow.modelData.note
                                            textFormat: Text.PlainText
                                            color: root.theme.inkTertiary
                                            font: root.theme.textFont("bodySmall")
                                        }
                                    }
                                    Text {
                                        id: dayText

                                        anchors.right: parent.right
                                        anchors.rightMargin: 16
                                        y: 12
                                        text: logRow.modelData.day
                                        textFormat: Text.PlainText
                                        color: root.theme.inkTertiary
                                        font: root.theme.textFont("labelSmall")
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // 7. Target date row.
            Item { width: 1; height: 32; visible: dateRow.visible }
            Tap {
                id: dateRow

                objectName: "goalTargetDateRow"
                visible: root.goal.showsDateRow ?? false
                x: body.inset
                width: body.width - 2 * body.inset
                height: 40
                label: root.goal.dateRowLabel ?? ""
                borderRadius: 6
                onActivated: root.page.setTargetDate()

                Row {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Glyph {
                        text: "\ue916"
                        color: (root.goal.dateRowSet ?? false) ? root.theme.inkTertiary : root.theme.inkMuted
                    }
                    Text {
                        text: root.goal.dateRowText ?? ""
                        textFormat: Text.PlainText
                        color: (root.goal.dateRowSet ?? false) ? root.theme.ink : root.theme.inkTertiary
                        font: root.theme.textFont("bodyMedium")
                    }
                }
                Tap {
                    objectName: "goalClearTargetDate"
                    z: 2
                    visible: root.goal.dateRowClears ?? false
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Clear target date"
                    tooltip: "Clear target date"
                    width: 32
                    height: 32
                    onActivated: root.page.clearTargetDate()

                    Glyph { anchors.centerIn: parent; text: "\ue14c"; size: 16 }
                }
                Glyph {
                    visible: !(root.goal.dateRowClears ?? false)
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\ue5cc"
                    color: root.theme.inkMuted
                }
            }

            // 8. Tags.
            Item { width: 1; height: 32 }
            EntityTagsRow {
                objectName: "goalTags"
                x: body.inset
                width: body.width - 2 * body.inset
                theme: root.theme
                tags: root.page.tagChips
                placeholder: "Add tags"
                onOpenTagPicker: anchor => root.page.openTagPicker(anchor)
            }

            // 9. Description.
            Item { width: 1; height: 32 }
            TextArea {
                id: descriptionField

                objectName: "goalPageDescription"
                x: body.inset
                width: body.width - 2 * body.inset
                text: root.page.descriptionText
                placeholderText: "Add a description\u2026"
                placeholderTextColor: root.theme.inkMuted
                wrapMode: TextEdit.Wrap
                color: root.theme.ink
                font: root.theme.textFont("bodyMedium")
                background: null
                leftPadding: 0
                rightPadding: 0
                topPadding: 4
                bottomPadding: 4
                height: Math.max(implicitHeight, 2 * font.pixelSize * 1.5 + 8)
                Accessible.name: "Goal description"
                onTextChanged: if (descriptionField.activeFocus) root.page.setDescriptionText(descriptionField.text)
                onActiveFocusChanged: {
                    root.page.setDescriptionFocused(descriptionField.activeFocus)
                    if (!descriptionField.activeFocus)
                        root.page.saveDescription()
                }

                OutsideClickWatcher {
                    item: descriptionField
                    active: descriptionField.activeFocus
                    onClickedOutside: descriptionField.focus = false
                }
            }

            // 10. Sub-goals.
            Item { width: 1; height: 32 }
            Column {
                id: subgoals

                x: body.inset
                width: body.width - 2 * body.inset

                Item {
                    width: subgoals.width
                    height: 28

                    SectionLabel { anchors.verticalCenter: parent.verticalCenter; text: "SUB-GOALS" }
                    Tap {
                        objectName: "goalAddSubgoal"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        label: "Add subgoal"
                        borderRadius: 6
                        width: addRow.implicitWidth + 12
                        height: 26
                        onActivated: root.page.addSubgoal()

                        Row {
                            id: addRow

                            anchors.centerIn: parent
                            spacing: 4

                            Glyph { text: "\ue145"; size: 14; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Add"
                                textFormat: Text.PlainText
                                color: root.theme.inkTertiary
                                font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                            }
                        }
                    }
                }
                Column {
                    visible: (root.goal.subgoals ?? []).length > 0
                    width: subgoals.width
                    topPadding: 8
                    spacing: 4

                    Bar { width: subgoals.width; value: root.goal.subgoalShare ?? 0; step: root.goal.subgoalStep ?? 0 }
                    Text {
                        text: root.goal.subgoalSummary ?? ""
                        textFormat: Text.PlainText
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                    }
                    Item { width: 1; height: 4 }
                    Rectangle {
                        width: subgoals.width
                        height: subgoalRows.implicitHeight
                        radius: 12
                        color: "transparent"
                        border.color: root.theme.divider

                        Column {
                            id: subgoalRows

                            width: parent.width

                            Repeater {
                                model: root.goal.subgoals ?? []

                                Tap {
                                    id: subgoalRow

                                    required property var modelData
                                    required property int index

                                    objectName: "goalSubgoal_" + subgoalRow.modelData.id
                                    label: subgoalRow.modelData.title
                                    borderRadius: 12
                                    width: subgoalRows.width
                                    height: 56
                                    onActivated: root.page.openGoal(subgoalRow.modelData.id)

                                    Rectangle {
                                        visible: subgoalRow.index > 0
                                        x: 16
                                        width: parent.width - 32
                                        height: 1
                                        color: root.theme.divider
                                    }
                                    Glyph {
                                        x: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: subgoalRow.modelData.completed ? "\ue86c" : "\ue836"
                                        color: subgoalRow.modelData.completed ? root.theme.success : root.theme.inkTertiary
                                    }
                                    Column {
                                        x: 46
                                        width: parent.width - 46 - 40
                                        anchors.verticalCenter: parent.verticalCenter

                                        Text {
                                            width: parent.width
                                            text: subgoalRow.modelData.title
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            color: subgoalRow.modelData.completed ? root.theme.inkMuted : root.theme.ink
                                            font: root.theme.textFont("bodyMedium", { strikeout: subgoalRow.modelData.completed })
                                        }
                                        Text {
                                            text: subgoalRow.modelData.statusLine
                                            textFormat: Text.PlainText
                                            color: root.theme.inkTertiary
                                            font: root.theme.textFont("labelSmall")
                                        }
                                    }
                                    Glyph {
                                        anchors.right: parent.right
                                        anchors.rightMargin: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: "\ue5cc"
                                        color: root.theme.inkMuted
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // 11. Linked tasks.
            Item { width: 1; height: 32; visible: linkedTasks.visible }
            Column {
                id: linkedTasks

                objectName: "goalLinkedTasks"
                visible: root.page.tasksState !== "loading"
                x: body.inset
                width: body.width - 2 * body.inset
                spacing: 8

                SectionLabel { text: "TASKS" }
                Row {
                    visible: root.page.tasksState === "failed"
                    spacing: 12

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Couldn't load tasks"
                        textFormat: Text.PlainText
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("bodyMedium")
                    }
                    Tap {
                        label: "Retry loading tasks"
                        borderRadius: 6
                        width: retryText.implicitWidth + 12
                        height: 26
                        onActivated: root.page.retryTasks()

                        Text {
                            id: retryText

                            anchors.centerIn: parent
                            text: "Retry"
                            textFormat: Text.PlainText
                            color: root.theme.accent
                            font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                        }
                    }
                }
                Text {
                    visible: root.page.tasksState === "empty"
                    width: linkedTasks.width
                    wrapMode: Text.Wrap
                    text: "Link tasks to this goal from a task's details"
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("bodyMedium")
                }
                Row {
                    visible: root.page.tasksState === "tasks"
                    spacing: 12

                    Bar {
                        anchors.verticalCenter: parent.verticalCenter
                        width: linkedTasks.width - taskSummary.width - 12
                        value: root.tasks.fraction ?? 0
                        step: root.tasks.step ?? 0
                    }
                    Text {
                        id: taskSummary

                        text: root.tasks.summary ?? ""
                        textFormat: Text.PlainText
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                    }
                }
                Repeater {
                    model: root.page.tasksState === "tasks" ? root.tasks.rows : []

                    Row {
                        id: taskRow

                        required property var modelData

                        objectName: "goalTask_" + taskRow.modelData.id
                        spacing: 10

                        TapHandler { onTapped: root.page.openTask(taskRow.modelData.id) }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }

                        Glyph {
                            text: taskRow.modelData.done ? "\ue86c" : "\ue836"
                            color: taskRow.modelData.done ? root.theme.success : root.theme.inkTertiary
                        }
                        Text {
                            width: linkedTasks.width - 30
                            text: taskRow.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: taskRow.modelData.done ? root.theme.inkMuted : root.theme.ink
                            font: root.theme.textFont("bodyMedium", { strikeout: taskRow.modelData.done })
                        }
                    }
                }
            }

            // 12. Dates.
            Item { width: 1; height: 32 }
            Column {
                x: body.inset
                width: body.width - 2 * body.inset

                Rectangle { width: parent.width; height: 1; color: root.theme.divider }
                Item { width: 1; height: 16 }
                Repeater {
                    model: root.goal.dates ?? []

                    Row {
                        id: dateLine

                        required property var modelData

                        topPadding: 4
                        bottomPadding: 4

                        Text {
                            width: 90
                            text: dateLine.modelData.label
                            textFormat: Text.PlainText
                            color: root.theme.inkTertiary
                            font: root.theme.textFont("micro", { weight: Font.Bold, letterSpacing: 0.16 })
                        }
                        Text {
                            text: dateLine.modelData.text
                            textFormat: Text.PlainText
                            color: root.theme.inkSecondary
                            font: root.theme.textFont("bodySmall")
                        }
                    }
                }
            }

        }

        // The goal's connections.
        body: Item {
            width: parent ? parent.width : 0
            height: connectionsSlot.height

            Item {
                id: connectionsSlot

                x: body.inset
                width: parent.width - 2 * body.inset
                height: root.connections ? root.connections.height : 0
            }
        }
    }

    Binding {
        when: root.connections !== null
        root.connections.parent: connectionsSlot
        root.connections.width: connectionsSlot.width
    }

    // The completion bar.
    Item {
        id: completionBar

        visible: root.ready
        y: root.height - height
        width: root.width
        height: root.ready ? 8 + 44 + 12 : 0

        Tap {
            objectName: "goalCompletionButton"
            x: Math.max(20, (completionBar.width - Math.min(720, completionBar.width)) / 2 + 20)
            y: 8
            width: Math.min(720, completionBar.width) - 40
            height: 44
            borderRadius: 10
            label: (root.goal.completed ?? false) ? "Achieved · Mark active again" : "Mark as achieved"
            onActivated: (root.goal.completed ?? false) ? root.page.markActiveAgain() : root.page.complete()

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: (root.goal.completed ?? false) ? "transparent" : root.theme.celebration
                border.color: (root.goal.completed ?? false) ? root.theme.divider : "transparent"
            }
            Row {
                anchors.centerIn: parent
                spacing: 8

                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    text: (root.goal.completed ?? false) ? "\ue876" : "\ue153"
                    color: (root.goal.completed ?? false) ? root.theme.success : root.theme.onFill
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: (root.goal.completed ?? false) ? "Achieved \u00b7 Mark active again" : "Mark as achieved"
                    textFormat: Text.PlainText
                    color: (root.goal.completed ?? false) ? root.theme.ink : root.theme.onFill
                    font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
                }
            }
        }
    }
}
