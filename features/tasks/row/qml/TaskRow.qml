pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Row
import Quellory.Ui.Theme
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// One task row: check, title, trailing location chip and the secondary line of dates and badges,
// drawn from its TaskRowController. Keys, taps and the completion phases are the controller's; the
// view animates towards them.
FocusScope {
    id: root

    required property TaskRowController row
    required property WindowTheme theme
    property real rowHeight: 28
    readonly property real collapse: (root.row?.collapsing ?? false) || (root.row?.collapsed ?? false) ? 0 : 1
    property real collapseFactor: collapse
    property real flash: 0
    readonly property bool focusableListRow: true
    property real entrance: (root.row?.entered ?? false) ? 1 : 0
    // The whole row is a drag source (a board card): the press area reports the pointer from the
    // press to the release in window coordinates, and a press that moved 4 px or more is a drag,
    // not a click.
    property bool dragsFromRow: false

    signal rowPointerPressed(point at)
    signal rowPointerMoved(point at)
    signal rowPointerReleased(point at)
    signal rowPointerCanceled()

    Behavior on entrance {
        enabled: (root.row?.entranceAnimated ?? false)
        NumberAnimation { duration: (root.row?.entranceMs ?? 0); easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }

    opacity: entrance
    transform: Translate { y: (1 - root.entrance) * 0.08 * root.height }

    // A row whose controller is gone (freed while the delegate leaves) draws nothing.
    visible: root.row !== null
    objectName: "taskRow_" + (root.row?.taskId ?? "")
    implicitHeight: content.implicitHeight * collapseFactor
    height: implicitHeight
    clip: collapseFactor < 1
    activeFocusOnTab: !(root.row?.renaming ?? false)
    Accessible.role: Accessible.ListItem
    Accessible.name: (root.row?.semanticsLabel ?? "")

    Behavior on collapseFactor {
        enabled: !(root.row?.reducedMotion ?? false)
        NumberAnimation { duration: (root.row?.collapseMs ?? 0); easing.type: Easing.Bezier; easing.bezierCurve: [0.645, 0.045, 0.355, 1.0, 1, 1] }
    }

    Keys.onPressed: event => {
        const centre = root.width > 0 ? root.mapToItem(null, root.width / 2, root.height / 2) : Qt.point(-1, -1)
        if (root.row?.keyNeedsSuccessor(event.key, event.modifiers))
            handoff.prepare()
        event.accepted = root.row ? root.row.keyPressed(event.key, event.modifiers, centre) : false
        if (!event.accepted)
            event.accepted = FocusSteps.stepToRow(root, event.key, event.modifiers)
    }

    FocusHandoff {
        id: handoff

        row: root
    }

    Connections {
        target: root.row

        function onFlashingChanged() {
            if ((root.row?.flashing ?? false))
                flashAnimation.restart()
        }

        function onRenameStarted() {
            renameFocus.restart()
        }
    }

    // After the next frame, when the field is shown.
    Timer {
        id: renameFocus

        interval: 0
        onTriggered: {
            // The edit starts from the controller's text, which a revert restores.
            renameField.initialText = (root.row?.renameText ?? "")
            renameField.text = renameField.initialText
            renameField.forceActiveFocus()
            renameField.selectAll()
        }
    }

    // Completed here, the line runs through the title over the strike time; a task shown as done
    // has it whole, a task taken back none.
    readonly property bool striking: root.row?.striking ?? false
    property real strikeGrowth: 0
    readonly property real strikeFraction: (root.row?.titleStruck ?? false) ? 1
                                         : (root.row?.completedLocally ?? false) ? root.strikeGrowth : 0
    onStrikingChanged: {
        if (root.striking)
            strikeAnimation.restart()
    }
    NumberAnimation {
        id: strikeAnimation

        target: root
        property: "strikeGrowth"
        from: 0
        to: 1
        duration: root.theme.reducedMotion ? 0 : (root.row?.strikeMs ?? 0)
    }

    NumberAnimation {
        id: flashAnimation

        target: root
        property: "flash"
        from: 0
        to: 1
        duration: (root.row?.flashMs ?? 0)
    }

    Rectangle {
        id: background

        anchors.fill: parent
        radius: 8
        readonly property real triangle: root.flash < 0.5 ? 2 * root.flash : 2 * (1 - root.flash)
        color: {
            const t = root.theme
            if ((root.row?.completedLocally ?? false))
                return Qt.rgba(0x7A / 255, 0x85 / 255, 0x60 / 255, 0.05 * triangle)
            if ((root.row?.pressed ?? false))
                return Qt.rgba(t.ink.r, t.ink.g, t.ink.b, 0.06)
            if ((root.row?.rowHovered ?? false))
                return Qt.rgba(t.ink.r, t.ink.g, t.ink.b, 0.03)
            return (root.row?.active ?? false) ? t.surfaceRaised : "transparent"
        }
        border.width: (root.row?.active ?? false) && !(root.row?.rowHovered ?? false) && !(root.row?.pressed ?? false) ? 1 : 0
        border.color: root.theme.border
        opacity: root.collapseFactor
    }

    // A handler, not the press area: the title's styled text and the buttons take hover themselves.
    HoverHandler {
        onHoveredChanged: { if (root.row) root.row.hovered = hovered }
    }

    MouseArea {
        id: rowArea

        property point pressedAt
        property bool dragged: false

        objectName: "rowArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        // While the row drags, the list around it must not take the pointer.
        preventStealing: root.dragsFromRow
        onPressed: mouse => {
            if (root.row) root.row.pressed = mouse.button === Qt.LeftButton
            rowArea.dragged = false
            rowArea.pressedAt = mapToItem(null, mouse.x, mouse.y)
            if (root.dragsFromRow && mouse.button === Qt.LeftButton)
                root.rowPointerPressed(rowArea.pressedAt)
        }
        onPositionChanged: mouse => {
            if (!root.dragsFromRow || !(mouse.buttons & Qt.LeftButton))
                return
            const at = mapToItem(null, mouse.x, mouse.y)
            if (!rowArea.dragged && Math.abs(at.x - rowArea.pressedAt.x) + Math.abs(at.y - rowArea.pressedAt.y) >= 4) {
                rowArea.dragged = true
                if (root.row) root.row.pressed = false
            }
            root.rowPointerMoved(at)
        }
        onReleased: mouse => {
            if (root.row) root.row.pressed = false
            if (root.dragsFromRow && mouse.button === Qt.LeftButton)
                root.rowPointerReleased(mapToItem(null, mouse.x, mouse.y))
        }
        onCanceled: {
            if (root.row) root.row.pressed = false
            if (root.dragsFromRow)
                root.rowPointerCanceled()
        }
        onPressAndHold: mouse => {
            if (rowArea.dragged)
                return
            if (mouse.button === Qt.LeftButton && root.row?.longPress(root.anchorOf(hoverButtons.moreButton)))
                if (root.row) root.row.pressed = false
        }
        onClicked: mouse => {
            if (rowArea.dragged)
                return
            root.forceActiveFocus()
            if (mouse.button === Qt.LeftButton)
                root.row?.tap()
            else
                root.row?.secondaryClick(mapToItem(null, mouse.x, mouse.y))
        }
    }

    // An item's place in window coordinates; the row's own top right corner when not laid out.
    function anchorOf(item: Item): rect {
        const target = item && item.width > 0 ? item : root
        const origin = target.mapToItem(null, 0, 0)
        return Qt.rect(origin.x, origin.y, target.width, target.height)
    }

    Column {
        id: content

        x: 12
        width: root.width - 24
        topPadding: 8 - (Math.max(root.rowHeight, 28) - 28) / 2
        bottomPadding: 8
        opacity: root.collapseFactor

        Row {
            id: titleLine

            width: parent.width
            spacing: 0

            Item {
                width: (root.row?.leadingGutter ?? false) ? 20 : 0
                height: 1
            }

            Item {
                width: 44
                height: Math.max(root.rowHeight, 28)

                CompletionCheck {
                    anchors.centerIn: parent
                    row: root.row
                    theme: root.theme
                    focusHandoff: handoff
                    visible: !(root.row?.selectionMode ?? false)
                }

                SelectCheckButton {
                    objectName: "selectionBox"
                    anchors.centerIn: parent
                    visible: (root.row?.selectionMode ?? false)
                    theme: root.theme
                    selected: (root.row?.selected ?? false)
                    onTapped: root.row?.tap()
                }
            }

            Item {
                width: 8
                height: 1
            }

            Item {
                id: titleBlock

                width: Math.max(0, titleLine.width - 52 - ((root.row?.leadingGutter ?? false) ? 20 : 0) - trailing.width)
                height: Math.max(titleText.implicitHeight, renameField.implicitHeight) + topPad + 3.99
                readonly property real topPad: root.rowHeight > 28 ? (root.rowHeight - 20.02) / 2 : 3.99

                Text {
                    id: titleText

                    objectName: "rowTitle"
                    y: titleBlock.topPad
                    width: parent.width
                    visible: !(root.row?.renaming ?? false)
                    text: (root.row?.styledTitle ?? false) ? (root.row?.titleMarkup ?? "") : (root.row?.title ?? "")
                    // escaped markup: TaskRowController::titleMarkup escapes the title
                    textFormat: (root.row?.styledTitle ?? false) ? Text.StyledText : Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    // One line takes the drawn strike; a wrapped title is struck by its font.
                    font: root.theme.textFont("rowTitle", { strikeout: titleText.lineCount > 1 && root.strikeFraction >= 1 })
                    color: root.theme[(root.row?.titleColor ?? "ink")]
                    // A mention's own colour comes with its text; the link colour is never seen.
                    linkColor: titleText.color
                    onLinkActivated: link => {
                        mentionCard.mentionIndex = Number(link)
                        mentionCard.open()
                    }
                    onHoveredLinkChanged: {
                        if (titleText.hoveredLink.length === 0) {
                            mentionHover.chipExited()
                            return
                        }
                        mentionCard.mention = root.row?.titleMention(Number(titleText.hoveredLink)) ?? ({})
                        mentionCard.mentionIndex = Number(titleText.hoveredLink)
                        mentionCard.chip = mentionCard.chipAt(titlePointer.point.position)
                        mentionHover.chipEntered()
                    }

                    HoverHandler {
                        id: titlePointer

                        cursorShape: titleText.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }
                }
                StrikeThroughLine {
                    objectName: "rowTitleStrike"
                    visible: titleText.visible && titleText.lineCount === 1
                    y: titleText.y
                    width: Math.min(titleText.contentWidth, titleText.width)
                    height: titleText.contentHeight
                    fraction: root.strikeFraction
                    color: titleText.color
                }

                MentionHover {
                    id: mentionHover
                }

                // The preview of the mention under the pointer.
                QtObject {
                    id: mentionCard

                    property var mention: ({})
                    property int mentionIndex: -1
                    // The mention's box in overlay coordinates: a line of the title around the pointer.
                    property rect chip

                    function chipAt(position: point): rect {
                        const lineHeight = Math.max(1, titleText.height / Math.max(1, titleText.lineCount))
                        const top = Math.floor(position.y / lineHeight) * lineHeight
                        const origin = titleText.mapToItem(null, position.x - 20, top)
                        return Qt.rect(origin.x, origin.y, 40, lineHeight)
                    }

                    function open() {
                        mentionHover.close()
                        root.row?.openTitleMention(mentionCard.mentionIndex)
                    }
                }

                Loader {
                    id: mentionCardLoader

                    active: mentionHover.cardOpen && root.Window.contentItem !== null
                    onActiveChanged: {
                        if (mentionCardLoader.active)
                            mentionCardLoader.setSource("RowMentionCard.qml", {
                                theme: root.theme,
                                preview: mentionCard,
                                hover: mentionHover,
                                overlay: root.Window.contentItem
                            })
                    }
                }

                InlineRenameField {
                    id: renameField

                    objectName: "renameField"
                    y: titleBlock.topPad
                    width: parent.width
                    visible: (root.row?.renaming ?? false)
                    outside: "save"
                    maxLines: 1
                    maximumLength: 500
                    font: titleText.font
                    color: root.theme.ink
                    onTextEdited: root.row?.editRename(text, selectionStart, selectionEnd)
                    onCursorPositionChanged: root.row?.selectRename(text, selectionStart, selectionEnd)
                    onSelectionEndChanged: root.row?.selectRename(text, selectionStart, selectionEnd)
                    onSubmitted: root.row?.saveRename()
                    onCancelled: root.row?.cancelRename()
                }
            }

            Item {
                id: trailing

                width: Math.min(hoverButtons.width + (chip.visible ? chip.width : 0), Math.max(0, titleLine.width - 72))
                height: Math.max(28, 16 + 4)
                clip: hoverButtons.width > 0 && hoverButtons.width < hoverButtons.implicitWidth

                Row {
                    id: hoverButtons

                    property Item moreButton: null
                    readonly property real shownWidth: (root.row?.showHoverButtons ?? false) ? implicitWidth : 0

                    objectName: "hoverButtons"
                    anchors.right: chip.visible ? chip.left : parent.right
                    y: (Math.max(root.rowHeight, 28) - 28) / 2 + 3
                    width: shownWidth
                    rightPadding: 4
                    layoutDirection: Qt.RightToLeft
                    visible: width > 0

                    Behavior on width {
                        NumberAnimation { duration: 150 }
                    }

                    Repeater {
                        // Right to left: the last button sits at the right edge.
                        model: Array.from((root.row?.hoverButtons ?? [])).reverse()

                        RowHoverIconButton {
                            id: hoverButton

                            required property var modelData

                            theme: root.theme
                            glyph: modelData.glyph
                            label: modelData.label
                            objectName: "hoverButton_" + modelData.label
                            Component.onCompleted: if (modelData.label === "More actions") hoverButtons.moreButton = hoverButton
                            onActivated: root.row?.runHoverAction(modelData.action, root.anchorOf(hoverButton))
                        }
                    }
                }

                Rectangle {
                    id: chip

                    objectName: "locationChip"
                    visible: (root.row?.hasLocationChip ?? false)
                    anchors.right: parent.right
                    y: (Math.max(root.rowHeight, 28) - 28) / 2 + 4
                    width: chipRow.implicitWidth + 12
                    height: chipRow.implicitHeight + 4
                    radius: 4
                    readonly property color base: (root.row?.locationInbox ?? false) || !(root.row?.locationBackground ?? "transparent").valid
                                                  ? root.theme.inkSecondary : (root.row?.locationBackground ?? "transparent")
                    color: Qt.rgba(base.r, base.g, base.b, 0.08)
                    Accessible.role: Accessible.Button
                    Accessible.name: (root.row?.locationLabel ?? "")

                    Row {
                        id: chipRow

                        anchors.centerIn: parent
                        spacing: 4

                        Text {
                            visible: (root.row?.locationInbox ?? false)
                            anchors.verticalCenter: parent.verticalCenter
                            text: RowIcons.inbox
                            textFormat: Text.PlainText
                            font.family: RowIcons.family
                            font.pixelSize: 10
                            color: root.theme.inkSecondary
                        }

                        Rectangle {
                            visible: (root.row?.hasLocationDot ?? false)
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: (root.row?.locationDotColor ?? "transparent")
                            opacity: 0.8
                        }

                        Text {
                            objectName: "locationChipText"
                            width: Math.min(implicitWidth, root.width >= 600 ? 140 : 100)
                            text: (root.row?.locationText ?? "")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: root.theme.textFont("micro")
                            color: root.theme.inkSecondary
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.row?.openLocation()
                    }
                }
            }
        }

        Flow {
            id: secondaryFlow

            readonly property bool hasLeadingItems: (root.row?.pendingSync ?? false) || (root.row?.parentTitle ?? "") !== "" || (root.row?.hasDeadline ?? false)
                                                    || (root.row?.completedAtText ?? "") !== "" || (root.row?.showDateGroup ?? false)
                                                    || (root.row?.showBell ?? false) || (root.row?.subtaskText ?? "") !== ""
                                                    || (root.row?.durationText ?? "") !== ""

            objectName: "secondaryLine"
            visible: (root.row?.hasSecondaryLine ?? false)
            x: 52 + ((root.row?.leadingGutter ?? false) ? 20 : 0)
            width: parent.width - x
            topPadding: 4
            spacing: 0

            component Meta: Text {
                font: root.theme.textFont("micro")
                color: root.theme.inkSecondary
            }
            component Glyph: Text {
                font.family: RowIcons.family
                font.pixelSize: 11
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            }

            Row {
                objectName: "pendingSyncBadge"
                visible: (root.row?.pendingSync ?? false)
                rightPadding: 4
                Accessible.name: "Not synced yet"

                Glyph { text: RowIcons.pendingSync; color: root.theme.inkTertiary }
            }
            Row {
                visible: (root.row?.parentTitle ?? "") !== ""
                spacing: 2
                rightPadding: 6

                Glyph { text: (root.row?.parentIsNote ?? false) ? RowIcons.parentNote : RowIcons.parentTask; color: root.theme.inkSecondary }
                Meta { width: Math.min(implicitWidth, 120); elide: Text.ElideRight; text: (root.row?.parentTitle ?? "") }
            }
            Row {
                visible: (root.row?.hasDeadline ?? false)
                rightPadding: 8

                DeadlineBadge {
                    theme: root.theme
                    urgency: root.row?.deadlineUrgency ?? "normal"
                    text: root.row?.deadlineText ?? ""
                    glyph: root.row?.deadlineGlyph ?? 0
                }
            }
            Row {
                objectName: "completedAt"
                visible: (root.row?.completedAtText ?? "") !== ""
                spacing: 2
                rightPadding: 8
                Accessible.name: (root.row?.completedAtText ?? "")

                Glyph { text: ControlIcons.check; font.pixelSize: 10; color: root.theme.inkSecondary }
                Meta { text: (root.row?.completedAtTime ?? "") }
            }
            Rectangle {
                id: dueGroup

                objectName: "dueGroup"
                visible: (root.row?.showDateGroup ?? false)
                width: dueRow.implicitWidth + 8
                height: dueRow.implicitHeight + ((root.row?.dueGroupTappable ?? false) ? 4 : 0)
                radius: 4
                // Shifted so its text lines up with the items that are not tappable.
                transform: Translate { x: -4 }
                color: dueArea.containsMouse ? Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06) : "transparent"

                Row {
                    id: dueRow

                    x: 4
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Glyph { visible: (root.row?.showRepeat ?? false); text: RowIcons.repeat; font.pixelSize: 10; color: root.theme.inkSecondary }
                    Glyph { visible: (root.row?.dueGlyph ?? "") !== ""; text: (root.row?.dueGlyph ?? ""); color: root.theme[(root.row?.dueColor ?? "ink")] }
                    Meta {
                        objectName: "dueText"
                        leftPadding: (root.row?.dueGlyph ?? "") !== "" ? 1 : 0
                        text: (root.row?.dateGroupText ?? "")
                        color: root.theme[(root.row?.dueColor ?? "ink")]
                        // One binding owns the weight: with font.bold beside Meta's font.weight,
                        // whichever re-ran last won, so a row's later change flipped it.
                        font.weight: (root.row?.dueEmphasis ?? false) ? Font.Bold : Font.Medium
                    }
                }

                MouseArea {
                    id: dueArea

                    anchors.fill: parent
                    enabled: (root.row?.dueGroupTappable ?? false)
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.row?.runHoverAction(0, root.anchorOf(hoverButtons.width > 0 ? hoverButtons : dueGroup))
                }
            }
            Row {
                objectName: "bell"
                visible: (root.row?.showBell ?? false)
                rightPadding: 6

                Glyph { text: RowIcons.bell; color: root.theme.info }
            }
            Row {
                objectName: "duration"
                visible: (root.row?.durationText ?? "") !== ""
                spacing: 2
                rightPadding: 6

                Glyph { text: RowIcons.duration; color: root.theme.inkMuted }
                Meta { text: (root.row?.durationText ?? ""); color: root.theme.inkMuted }
            }
            Row {
                visible: (root.row?.subtaskText ?? "") !== ""
                spacing: 2
                rightPadding: 6

                Glyph {
                    text: (root.row?.subtasksAllDone ?? false) ? RowIcons.subtasksDone : RowIcons.subtasks
                    color: (root.row?.subtasksAllDone ?? false) ? root.theme.success : root.theme.inkMuted
                }
                Meta { text: (root.row?.subtaskText ?? ""); color: (root.row?.subtasksAllDone ?? false) ? root.theme.success : root.theme.inkMuted }
            }
            Item {
                visible: (root.row?.visibleTags ?? []).length > 0 && secondaryFlow.hasLeadingItems
                width: 8
                height: 1
            }
            Repeater {
                model: (root.row?.visibleTags ?? [])

                TagMini {
                    required property string modelData
                    required property int index

                    objectName: "rowTag_" + index
                    rightPadding: 6
                    theme: root.theme
                    name: modelData
                    tagColor: (root.row?.visibleTagColors ?? [])[index] ?? ""
                    ink: root.theme.inkSecondary
                    textFont: root.theme.textFont("micro")
                }
            }
            Meta {
                objectName: "rowMoreTags"
                visible: (root.row?.moreTagsText ?? "") !== ""
                text: (root.row?.moreTagsText ?? "")
                Accessible.name: (root.row?.moreTagsLabel ?? "")
            }
        }

        Text {
            objectName: "descriptionPreview"
            visible: (root.row?.descriptionPreview ?? "") !== ""
            x: 52 + ((root.row?.leadingGutter ?? false) ? 20 : 0)
            width: parent.width - x
            topPadding: 2
            text: (root.row?.descriptionPreview ?? "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: root.theme.textFont("caption")
            color: root.theme.inkSecondary
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: root.activeFocus && !(root.row?.renaming ?? false)
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: root.theme.accent
    }
}
