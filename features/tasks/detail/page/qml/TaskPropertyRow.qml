import QtQuick
import Quellory.Ui.Theme

// One labelled property of the task page: the icon, the label and the value (or its placeholder,
// muted). `compact` lays it out as the narrow page's list row (label box beside the value), else as
// the properties column's row (label above the value). Only a tappable row highlights and reacts;
// its tap hands the row's rectangle (the schedule row) or the pointer (the others) to `tapped`.
Item {
    id: row

    required property WindowTheme theme
    required property var entry
    property bool compact: false
    // Where the list row's icon starts.
    property real indent: 32
    readonly property bool tappable: row.entry.tappable
    readonly property color toneColor: row.entry.tone !== "" ? row.theme[row.entry.tone] : row.theme.ink
    readonly property color valueColor: !row.entry.set ? row.theme.inkMuted : row.toneColor
    readonly property color iconColor: !row.entry.set ? (row.compact ? row.theme.inkMuted : row.theme.inkTertiary)
        : row.entry.key === "priority" ? row.toneColor
        : row.entry.dotColor !== "" ? row.entry.dotColor : row.toneColor

    signal tapped(string key, rect anchor)

    objectName: "taskProperty_" + row.entry.key
    implicitHeight: row.compact ? Math.max(44, listLine.implicitHeight + 8) : columnLine.implicitHeight + 20
    Accessible.role: row.tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: row.entry.label + ", " + row.entry.text
    // A tappable row is a keyboard stop: Enter or Space opens its picker at the row.
    activeFocusOnTab: row.tappable
    Accessible.onPressAction: if (row.tappable) row.tapAtRow()
    Keys.onPressed: event => {
        if (row.tappable && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
                && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            row.tapAtRow()
            event.accepted = true
        }
    }

    // A press from the keys or a screen reader: the picker opens at the whole row.
    function tapAtRow() {
        const corner = row.mapToItem(null, 0, 0)
        row.tapped(row.entry.key, Qt.rect(corner.x, corner.y, row.width, row.height))
    }

    Rectangle {
        anchors.fill: parent
        radius: row.compact ? 6 : 8
        color: mouse.pressed ? row.theme.pressedOverlay : mouse.containsMouse ? row.theme.hoverOverlay : "transparent"
        visible: row.tappable
        border.width: row.activeFocus ? 2 : 0
        border.color: row.theme.accent

        Behavior on color {
            ColorAnimation { duration: 160 }
        }
    }

    Row {
        id: columnLine

        visible: !row.compact
        x: 4
        y: 10
        width: row.width - 8
        spacing: 12

        Text {
            text: row.entry.icon
            font.family: row.theme.iconFontFamily
            textFormat: Text.PlainText
            font.pixelSize: 18
            color: row.iconColor
        }

        Column {
            width: columnLine.width - 30
            spacing: 2

            Text {
                width: parent.width
                text: row.entry.label
                textFormat: Text.PlainText
                font: row.theme.textFont("labelSmall", { weight: Font.Medium })
                color: row.theme.inkTertiary
            }

            Row {
                width: parent.width
                spacing: 4

                Rectangle {
                    visible: row.entry.dotColor !== "" && row.entry.set
                    width: 6
                    height: 6
                    radius: 3
                    opacity: 0.8
                    anchors.verticalCenter: parent.verticalCenter
                    color: row.entry.dotColor !== "" ? row.entry.dotColor : "transparent"
                }

                Text {
                    objectName: "taskPropertyText_" + row.entry.key
                    width: parent.width - 10
                    text: row.entry.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: row.theme.textFont("bodyMedium", { letterSpacing: 0.25 })
                    color: row.valueColor
                }
            }
        }
    }

    Row {
        id: listLine

        visible: row.compact
        x: row.indent
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - row.indent
        spacing: 0

        Item {
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter

            Text {
                anchors.centerIn: parent
                text: row.entry.icon
                font.family: row.theme.iconFontFamily
                textFormat: Text.PlainText
                font.pixelSize: 18
                color: row.iconColor
            }
        }

        Item {
            width: 20
            height: 1
        }

        Text {
            width: 84
            anchors.verticalCenter: parent.verticalCenter
            text: row.entry.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: row.theme.textFont("labelMedium", { weight: Font.Medium })
            color: row.theme.inkTertiary
        }

        Text {
            objectName: "taskPropertyText_" + row.entry.key
            width: listLine.width - 124
            anchors.verticalCenter: parent.verticalCenter
            text: row.entry.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: row.theme.textFont("bodyMedium", { weight: Font.Medium, letterSpacing: -0.07 })
            color: row.valueColor
        }
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        enabled: row.tappable
        hoverEnabled: row.tappable
        cursorShape: row.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: mouseEvent => {
            const atRow = row.entry.key === "schedule"
            const corner = atRow ? row.mapToItem(null, 0, 0) : row.mapToItem(null, mouseEvent.x, mouseEvent.y)
            row.tapped(row.entry.key, Qt.rect(corner.x, corner.y, atRow ? row.width : 0, atRow ? row.height : 0))
        }
    }
}
