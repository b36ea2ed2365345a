import QtQuick
import Quellory.Tasks.Row
import Quellory.Tasks.Today
import Quellory.Ui.Theme

// One task as a board card: its check ringed in the priority colour, its title and a short
// description. A click or Enter opens it, Space completes or reopens it, the menu key or a secondary
// click opens the card menu. An open card drags: its place keeps an empty gap of its height while the
// feedback follows the pointer, and a drag released where nothing took it flies back to the card.
Item {
    id: card

    required property TaskRowController row
    required property WindowTheme theme
    required property TodayScreenModel screen
    // The section of the column the card stands in; empty on a day board.
    property string section: ""
    readonly property bool draggable: !(card.row?.completedView ?? false)
    readonly property bool dragging: grip.dragging
    readonly property real collapse: (card.row?.collapsing ?? false) || (card.row?.collapsed ?? false) ? 0 : 1

    function openMenuAt(x: real, y: real, w: real, h: real) {
        const at = card.mapToItem(null, x, y);
        card.screen.showCardMenu((card.row?.taskId ?? ""), card.section, Qt.rect(at.x, at.y, w, h));
    }

    objectName: "taskCard_" + (card.row?.taskId ?? "")
    implicitHeight: body.implicitHeight * card.collapse
    height: implicitHeight
    clip: card.collapse < 1
    activeFocusOnTab: true
    Behavior on implicitHeight { NumberAnimation { duration: (card.row?.collapseMs ?? 180) } }
    Accessible.role: Accessible.Button
    Accessible.name: (card.row?.cardLabel ?? "")
    Accessible.description: (card.row?.cardHint ?? "")
    Accessible.focusable: true

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            card.row?.tap();
        } else if (event.key === Qt.Key_Space) {
            card.row?.toggleCompletion();
        } else if (event.key === Qt.Key_Menu) {
            card.openMenuAt(0, 0, card.width, card.height);
        } else {
            return;
        }
        event.accepted = true;
    }

    TextMetrics {
        id: firstLine

        font: card.theme.textFont("rowTitle")
        text: "Ag"
    }

    // The card itself; while it is dragged only its place (an empty gap) stays.
    Rectangle {
        id: body

        visible: !grip.dragging
        width: card.width
        implicitHeight: Math.max(48, content.implicitHeight + 20)
        height: implicitHeight
        radius: 8
        color: (card.row?.flashing ?? false) ? card.theme.accentTint
             : grip.pressed ? card.theme.surfaceSunken
             : grip.containsMouse ? Qt.tint(card.theme.surfaceRaised, card.theme.hoverOverlay)
             : card.theme.surfaceRaised
        border.width: card.activeFocus ? 2 : 1
        border.color: card.activeFocus ? card.theme.accent : card.theme.border
        Behavior on color { ColorAnimation { duration: (card.row?.flashMs ?? 300) } }

        CompletionCheck {
            id: check

            // The circle's centre on the title's first line.
            x: 10 - (check.width - check.size) / 2
            y: content.y + firstLine.height / 2 - check.height / 2
            row: card.row
            theme: card.theme
            z: 1
        }
        Column {
            id: content

            x: 10 + check.size + 10
            y: 10
            width: body.width - x - 10
            spacing: 2

            Text {
                objectName: "cardTitle"
                width: content.width
                text: (card.row?.title ?? "")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: (card.row?.completedView ?? false) || (card.row?.completedLocally ?? false) ? card.theme.inkMuted : card.theme.ink
                font: card.theme.textFont("rowTitle", { strikeout: (card.row?.titleStruck ?? false) || (card.row?.striking ?? false) })
            }
            Text {
                objectName: "cardDescription"
                visible: text !== ""
                width: content.width
                text: (card.row?.descriptionPreview ?? "")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: card.theme.inkSecondary
                font: card.theme.textFont("caption")
            }
        }
    }

    MouseArea {
        id: grip

        property point pressedAt
        property bool dragging: false

        // The drag ends: dropped on a target that took it, or cancelled (maybe flying back first).
        function finish(release: point) {
            if (!grip.dragging)
                return;
            const accepted = feedback.Drag.target !== null && feedback.Drag.drop() !== Qt.IgnoreAction;
            feedback.Drag.active = false;
            const home = card.mapToItem(null, 0, 0);
            if (!accepted && !card.theme.reducedMotion && card.screen.drag.fliesBack(card.width > 0, release, home)) {
                flyBack.fromX = feedback.x;
                flyBack.fromY = feedback.y;
                const target = feedback.parent.mapFromItem(null, home.x, home.y);
                flyBack.toX = target.x;
                flyBack.toY = target.y;
                flyBack.start();
                return;
            }
            grip.endDrag();
        }
        function endDrag() {
            grip.dragging = false;
            card.screen.drag.endDrag();
        }

        anchors.fill: parent
        z: -1
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        preventStealing: true
        cursorShape: grip.dragging ? Qt.ClosedHandCursor : Qt.PointingHandCursor
        onPressed: mouse => {
            card.forceActiveFocus();
            grip.pressedAt = grip.mapToItem(null, mouse.x, mouse.y);
        }
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                card.openMenuAt(mouse.x, mouse.y, 0, 0);
            else
                card.row?.tap();
        }
        onPositionChanged: mouse => {
            if (!(mouse.buttons & Qt.LeftButton) || !card.draggable || flyBack.running)
                return;
            const at = grip.mapToItem(null, mouse.x, mouse.y);
            if (!grip.dragging && Math.abs(at.x - grip.pressedAt.x) + Math.abs(at.y - grip.pressedAt.y) >= 4) {
                grip.dragging = true;
                feedback.width = card.width > 0 ? card.width : 260;
                card.screen.drag.startCardDrag((card.row?.taskId ?? ""), card.width, card.height);
                feedback.Drag.hotSpot.x = grip.pressedAt.x - card.mapToItem(null, 0, 0).x;
                feedback.Drag.hotSpot.y = grip.pressedAt.y - card.mapToItem(null, 0, 0).y;
                feedback.Drag.active = true;
            }
            if (grip.dragging) {
                const local = feedback.parent.mapFromItem(null, at.x, at.y);
                feedback.x = local.x - feedback.Drag.hotSpot.x;
                feedback.y = local.y - feedback.Drag.hotSpot.y;
            }
        }
        onReleased: mouse => grip.finish(grip.mapToItem(null, mouse.x, mouse.y))
        onCanceled: grip.finish(Qt.point(feedback.x, feedback.y))
    }

    // What the pointer carries: a card with the priority bar and the title, above the window.
    Rectangle {
        id: feedback

        objectName: "taskCardFeedback"
        parent: card.Window.window ? card.Window.window.contentItem : card
        z: 10000
        visible: grip.dragging
        width: 260
        height: Math.max(48, feedbackTitle.implicitHeight + 28)
        radius: 8
        color: card.theme.surfaceRaised
        border.width: 1
        border.color: card.theme.border
        Drag.keys: ["quellory/task"]
        Drag.source: card

        Rectangle {
            x: 12
            y: 10
            width: 20
            height: 3
            radius: 1.5
            color: (card.row?.burstColor ?? "") === "" ? "transparent" : card.theme[(card.row?.burstColor ?? "")]
        }
        Text {
            id: feedbackTitle

            x: 12
            y: 18
            width: feedback.width - 24
            text: (card.row?.title ?? "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: card.theme.ink
            font: card.theme.textFont("rowTitle")
        }

        ParallelAnimation {
            id: flyBack

            property real fromX
            property real fromY
            property real toX
            property real toY

            NumberAnimation { target: feedback; property: "x"; from: flyBack.fromX; to: flyBack.toX; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { target: feedback; property: "y"; from: flyBack.fromY; to: flyBack.toY; duration: 200; easing.type: Easing.OutCubic }
            onFinished: grip.endDrag()
        }
    }
}
