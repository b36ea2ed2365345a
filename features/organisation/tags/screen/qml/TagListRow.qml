import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Pickers as Pickers
import Quellory.Ui.Theme

// One row of the tags page: in the custom order a drag handle, the tag's colour dot, its name, its
// usage count, and in plain lists the "Tag actions" button.
FocusableListRow {
    id: row

    required property string key
    required property string name
    required property string color
    required property int usageCount
    required property int index
    property bool reorderable: false
    property string actionsLabel
    property string reorderLabel

    signal openRequested()
    signal actionsRequested(real x, real y, bool atPoint)
    signal moveRequested(int from, int to)

    objectName: "tagRow_" + row.key
    width: parent ? parent.width : 0
    height: 44
    Accessible.name: row.name

    onActivated: row.openRequested()
    onContextMenuRequested: position => row.actionsRequested(position.x, position.y, true)
    onMoveUpRequested: if (row.reorderable) row.moveRequested(row.index, row.index - 1)
    onMoveDownRequested: if (row.reorderable) row.moveRequested(row.index, row.index + 2)

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: hover.hovered ? row.theme.hoverOverlay : "transparent"
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: row.openRequested()
        onLongPressed: row.actionsRequested(0, 0, false)
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => {
            const at = row.mapToItem(null, eventPoint.position.x, eventPoint.position.y)
            row.actionsRequested(at.x, at.y, true)
        }
    }

    Text {
        id: handle

        objectName: "tagReorderHandle_" + row.key
        visible: row.reorderable
        opacity: hover.hovered || dragArea.pressed ? 1 : 0
        x: 4
        width: 20
        height: row.height
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        text: row.theme.iconText(0xE207)
        textFormat: Text.PlainText
        color: row.theme.inkTertiary
        font.family: row.theme.iconFontFamily
        font.pixelSize: 18
        Accessible.name: row.reorderLabel

        MouseArea {
            id: dragArea

            property real startY: 0

            anchors.fill: parent
            cursorShape: Qt.OpenHandCursor
            onPressed: mouse => dragArea.startY = dragArea.mapToItem(null, 0, mouse.y).y
            onReleased: mouse => {
                const delta = dragArea.mapToItem(null, 0, mouse.y).y - dragArea.startY
                const steps = Math.round(delta / row.height)
                if (steps !== 0)
                    row.moveRequested(row.index, steps > 0 ? row.index + steps + 1 : row.index + steps)
            }
        }
    }

    Rectangle {
        id: dot

        x: row.reorderable ? 32 : 12
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: row.color
    }

    Text {
        id: label

        x: dot.x + 20
        width: count.x - x - 8
        height: row.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: row.name
        textFormat: Text.PlainText
        color: row.theme.ink
        font: row.theme.textFont("rowTitle")
    }

    Pickers.CountBadge {
        id: count

        objectName: "tagCount_" + row.key
        theme: row.theme
        anchors.right: actions.visible ? actions.left : parent.right
        anchors.rightMargin: 12
        height: row.height
        verticalAlignment: Text.AlignVCenter
        visible: row.usageCount !== 0
        count: row.usageCount
    }

    Pressable {
        id: actions

        objectName: "tagActions_" + row.key
        visible: !row.reorderable
        theme: row.theme
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        borderRadius: 8
        hoverColor: row.theme.surfaceSunken
        label: row.actionsLabel
        tooltip: row.actionsLabel
        onActivated: row.actionsRequested(0, 0, false)

        Text {
            width: actions.width
            height: actions.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // The font's more_horiz glyph.
            text: "\ue5d3"
            textFormat: Text.PlainText
            color: row.theme.inkSecondary
            font.family: row.theme.iconFontFamily
            font.pixelSize: 18
        }
    }
}
