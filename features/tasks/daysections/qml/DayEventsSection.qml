pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// The events of a day in a tinted box: one row per event (time column, title, the meeting-note and
// restore buttons), or the empty text. Takes no space unless the section is shown.
Item {
    id: root

    required property var section
    required property WindowTheme theme

    objectName: "dayEvents"
    visible: root.section.shown
    implicitHeight: root.section.shown ? box.height + 12 : 0

    Rectangle {
        id: box
        x: 20
        y: 6
        width: root.width - 40
        height: column.height + 8
        radius: 10
        color: root.theme.selectionFill
        clip: true

        Rectangle {
            width: 3
            height: parent.height
            color: Qt.rgba(root.theme.tertiary.r, root.theme.tertiary.g, root.theme.tertiary.b, 0.35)
        }

        Column {
            id: column
            x: 3
            y: 4
            width: parent.width - 3

            Text {
                objectName: "eventsEmpty"
                visible: root.section.empty
                leftPadding: 62
                height: visible ? 36 : 0
                verticalAlignment: Text.AlignVCenter
                text: root.section.emptyText
                textFormat: Text.PlainText
                font: root.theme.textFont("caption", { italic: true })
                color: root.theme.inkTertiary
            }

            Repeater {
                model: root.section.events

                delegate: Item {
                    id: row

                    required property int index
                    required property string key
                    required property string title
                    required property string timeText
                    required property bool allDay
                    required property bool dismissed
                    required property bool declined
                    required property string noteId
                    required property string calendarColor

                    readonly property bool muted: row.dismissed || row.declined

                    objectName: "eventRow_" + row.key
                    width: column.width
                    height: 40

                    Rectangle {
                        visible: row.index > 0
                        width: parent.width
                        height: 1
                        color: Qt.rgba(root.theme.tertiary.r, root.theme.tertiary.g, root.theme.tertiary.b, 0.1)
                    }
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 8
                        color: hover.containsMouse ? root.theme.hoverOverlay : "transparent"
                    }
                    Text {
                        x: 10
                        width: 52
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.timeText
                        textFormat: Text.PlainText
                        font: root.theme.textFont("micro", { weight: Font.Bold })
                        color: row.muted ? root.theme.inkMuted
                             : row.allDay ? root.theme.inkSecondary
                             : row.calendarColor !== "" ? row.calendarColor : root.theme.info
                    }
                    Text {
                        objectName: "eventTitle_" + row.key
                        x: 62
                        width: parent.width - 62 - 44
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: root.theme.textFont("rowTitle", { strikeout: row.muted })
                        color: row.muted ? root.theme.inkMuted : root.theme.ink
                    }
                    MouseArea {
                        id: hover
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        onClicked: mouse => {
                            if (mouse.button === Qt.RightButton)
                                root.section.showMenu(row.key, mapToItem(null, mouse.x, mouse.y))
                            else
                                root.section.openInCalendar(row.key)
                        }
                        onPressAndHold: mouse => root.section.showMenu(row.key, mapToItem(null, mouse.x, mouse.y))
                    }
                    Text {
                        objectName: "eventNote_" + row.key
                        visible: row.noteId !== "" && !row.dismissed
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u270E"
                        font.pixelSize: 15
                        color: root.theme.inkSecondary
                        Accessible.role: Accessible.Button
                        Accessible.name: "Open meeting note"
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -8
                            onClicked: root.section.openNote(row.key)
                        }
                    }
                    Text {
                        objectName: "eventRestore_" + row.key
                        visible: row.dismissed && root.section.offersRestore
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u21BA"
                        font.pixelSize: 15
                        color: root.theme.inkSecondary
                        Accessible.role: Accessible.Button
                        Accessible.name: "Restore"
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -8
                            onClicked: root.section.restore(row.key)
                        }
                    }
                }
            }
        }
    }
}
