import QtQuick
import Quellory.Ui.Theme

// A project under its area: colour dot, name, progress ring (completed of total) and open count.
Rectangle {
    id: row

    required property var entry
    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts

    signal tapped

    objectName: "projectRow_" + entry.id
    height: theme.rowHeight - 4
    radius: 6
    color: entry.active ? theme.selectionFill : (mouse.containsMouse ? theme.hoverOverlay : "transparent")
    Accessible.role: Accessible.Button
    Accessible.name: entry.name
    Accessible.selected: entry.active

    Canvas {
        id: ring

        objectName: "projectProgress"
        x: 30 + row.entry.depth * 14
        width: 14
        height: 14
        anchors.verticalCenter: parent.verticalCenter
        readonly property color tint: row.entry.color !== "" ? row.entry.color : row.theme.inkTertiary
        readonly property real share: row.entry.total > 0 ? row.entry.completed / row.entry.total : 0
        onShareChanged: requestPaint()
        onTintChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.lineWidth = 1.5;
            ctx.strokeStyle = tint;
            ctx.beginPath();
            ctx.arc(7, 7, 5.5, 0, 2 * Math.PI);
            ctx.stroke();
            if (share > 0) {
                ctx.fillStyle = tint;
                ctx.beginPath();
                ctx.moveTo(7, 7);
                ctx.arc(7, 7, 4, -Math.PI / 2, -Math.PI / 2 + share * 2 * Math.PI);
                ctx.closePath();
                ctx.fill();
            }
        }
    }

    Text {
        anchors.left: ring.right
        anchors.leftMargin: 10
        anchors.right: count.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: row.fonts.rowTitle
        color: row.entry.active ? row.theme.ink : row.theme.inkSecondary
    }

    Text {
        id: count

        objectName: "projectCount"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: row.entry.openCount > 0
        text: row.entry.openCount
        textFormat: Text.PlainText
        font: row.fonts.caption
        color: row.theme.inkTertiary
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.tapped()
    }
}
