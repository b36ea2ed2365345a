import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One day of a board: its title and short date, how many tasks are open, then its cards, or the
// "Nothing scheduled" placeholder when the day holds none. Today's column is tinted, a weekend
// day's title muted and unbordered. A dragged task that may move to the day highlights the column
// while it hovers, and dropping it moves the task to the day.
Rectangle {
    id: root

    required property WindowTheme theme
    required property var column
    required property TodayScreenModel screen
    readonly property bool dragHovering: dropArea.containsDrag && dropArea.accepting

    readonly property string tone: root.column.tone ?? "plain"
    readonly property bool empty: root.column.rows.length === 0 && root.column.completedRows.length === 0
    readonly property color base: root.theme.surfaceSunken

    objectName: "boardColumn_" + root.column.title
    radius: 10
    color: root.dragHovering ? root.theme.accentTint
         : root.tone === "today" ? Qt.rgba((root.base.r + root.theme.accentTint.r) / 2,
                                           (root.base.g + root.theme.accentTint.g) / 2,
                                           (root.base.b + root.theme.accentTint.b) / 2, 1)
         : root.base
    border.width: root.dragHovering || root.tone !== "weekend" ? 1 : 0
    border.color: root.dragHovering ? root.theme.accent : root.theme.border

    Column {
        id: header

        x: 12
        y: 12
        width: root.width - 24
        spacing: 2

        Row {
            width: header.width
            spacing: 4

            Text {
                objectName: "columnTitle"
                width: Math.min(implicitWidth, header.width - dateText.implicitWidth - 4)
                text: root.column.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: root.tone === "weekend" ? root.theme.inkSecondary : root.theme.ink
                font: root.theme.textFont("rowTitle", { weight: Font.Medium })
            }
            Text {
                id: dateText

                objectName: "columnDate"
                anchors.baseline: parent.children[0].baseline
                text: root.column.shortDate
                textFormat: Text.PlainText
                color: root.tone === "today" ? root.theme.accent : root.theme.inkSecondary
                font: root.theme.textFont("caption")
            }
        }
        Text {
            objectName: "columnCount"
            text: root.column.countLabel
            textFormat: Text.PlainText
            color: root.theme.inkMuted
            font: root.theme.textFont("caption")
        }
    }
    DropArea {
        id: dropArea

        property bool accepting: false

        objectName: "dayDropArea"
        anchors.fill: parent
        keys: ["quellory/task"]
        onEntered: drag => {
            dropArea.accepting = root.screen.drag.acceptsDay(root.column.day);
            drag.accepted = dropArea.accepting;
        }
        onPositionChanged: drag => cardList.dragPointerAt(dropArea.mapToItem(null, drag.x, drag.y))
        onExited: {
            dropArea.accepting = false;
            cardList.dragLeft();
        }
        onDropped: drop => {
            if (!dropArea.accepting)
                return;
            dropArea.accepting = false;
            drop.accept();
            root.screen.drag.dropOnDay(root.column.day);
        }
    }
    BoardCardList {
        id: cardList

        visible: !root.empty
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        x: 8
        width: root.width - 16
        theme: root.theme
        screen: root.screen
        openRows: root.column.rows
        completedRows: root.column.completedRows
    }
    Rectangle {
        objectName: "dropPlaceholder"
        visible: root.empty
        anchors.top: header.bottom
        anchors.topMargin: 8
        x: 8
        width: root.width - 16
        height: placeholder.implicitHeight + 24
        radius: 10
        color: "transparent"

        DashedDropZone {
            objectName: "dropPlaceholderBorder"
            anchors.fill: parent
            color: root.dragHovering ? root.theme.accent : root.theme.border
        }
        Column {
            id: placeholder

            anchors.centerIn: parent
            spacing: 4

            Text {
                visible: root.dragHovering
                anchors.horizontalCenter: parent.horizontalCenter
                text: ControlIcons.icon(0xF01AB)
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 20
                color: root.theme.accent
            }
            Text {
                objectName: "placeholderText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.dragHovering ? "Drop here" : "Nothing scheduled"
                textFormat: Text.PlainText
                color: root.dragHovering ? root.theme.accent : root.theme.inkMuted
                font: root.theme.textFont("caption")
            }
        }
    }
}
