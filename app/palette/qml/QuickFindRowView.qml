pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One row of quick find: icon, title with its bold marks, second line (a task's meta line in its
// pieces, else the subtitle), the archived badge and the kind label. `entry` is a row map of
// QuickFindModel.entries.
Rectangle {
    id: row

    property var entry: ({})
    property WindowTheme theme: null
    property bool selected: false

    signal hovered(real x, real y)
    signal clicked()
    // Up or Down while the row has the keys: the palette moves the selection and the keys with it.
    signal stepped(int key)
    // A letter typed while the row has the keys goes back to the search field.
    signal typed(string text)

    function toneColour(tone: string): color {
        return tone === "overdue" ? row.theme.accent : tone === "muted" ? row.theme.inkMuted : row.theme.inkTertiary
    }

    function markup(runs: var): string {
        const escape = s => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        return runs.map(r => r.bold ? "<b>" + escape(r.text) + "</b>" : escape(r.text)).join("")
    }

    objectName: visible ? "quickFindRow" + (row.entry.index ?? "") : ""
    height: visible ? ((row.entry.secondLine ?? "") !== "" ? 48 : 36) : 0
    radius: 6
    color: !row.theme ? "transparent"
         : row.selected ? row.theme.surfaceSunken
         : rowMouse.containsMouse ? Qt.alpha(row.theme.ink, 0.03) : "transparent"
    border.width: row.selected ? 1 : 0
    border.color: row.theme ? row.theme.border : "transparent"
    // The selected row is the list's one stop of the Tab order; the arrows go on from there.
    activeFocusOnTab: row.visible && row.selected
    Accessible.role: Accessible.Button
    Accessible.name: [(row.entry.runs ?? []).map(r => r.text).join(""), row.entry.kindLabel ?? "",
                      (row.entry.archived ?? false) ? "Archived" : ""].filter(part => part !== "").join(", ")
    Accessible.description: row.entry.secondLine ?? ""
    Accessible.selected: row.selected
    Accessible.onPressAction: row.clicked()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            row.clicked()
            event.accepted = true
        } else if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                   && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier) {
            row.stepped(event.key)
            event.accepted = true
        } else if (event.text.length > 0 && event.text.charCodeAt(0) >= 32
                   && (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) === 0) {
            row.typed(event.text)
            event.accepted = true
        }
    }

    Text {
        id: rowIcon
        x: 10
        width: 20
        horizontalAlignment: Text.AlignHCenter
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.icon ?? ""
        textFormat: Text.PlainText
        font.family: row.theme ? row.theme.iconFontFamily : ""
        font.pixelSize: 18
        color: (row.entry.iconColor ?? "") !== "" ? row.entry.iconColor
             : row.theme ? row.theme.inkSecondary : "transparent"
    }

    Column {
        anchors.left: rowIcon.right
        anchors.leftMargin: 10
        anchors.right: archivedBadge.visible ? archivedBadge.left : kind.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            objectName: "quickFindRowTitle"
            width: parent.width
            text: row.markup(row.entry.runs ?? [])
            // escaped markup: markup() escapes every run
            textFormat: Text.StyledText
            elide: Text.ElideRight
            font: row.theme ? row.theme.textFont("rowTitle", { weight: row.selected ? Font.Medium : Font.Normal, strikeout: row.entry.struck ?? false }) : Qt.font({ weight: Font.Normal })
            color: !row.theme ? "transparent" : row.entry.struck ? row.theme.inkTertiary : row.theme.ink
        }
        Text {
            objectName: "quickFindRowSubtitle"
            width: parent.width
            visible: text.length > 0
            text: (row.entry.meta ?? []).length > 0 ? "" : row.entry.secondLine ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: row.theme ? row.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
            color: row.theme ? row.theme.inkTertiary : "transparent"
        }
        Row {
            objectName: "quickFindRowMeta"
            width: parent.width
            visible: (row.entry.meta ?? []).length > 0
            clip: true

            Repeater {
                model: row.entry.meta ?? []

                Row {
                    id: piece

                    required property var modelData
                    required property int index

                    objectName: "quickFindMeta" + piece.index
                    Text {
                        visible: piece.index > 0
                        anchors.verticalCenter: parent.verticalCenter
                        leftPadding: 4
                        rightPadding: 4
                        text: "·"
                        textFormat: Text.PlainText
                        font: row.theme ? row.theme.textFont("micro") : Qt.font({ weight: Font.Normal })
                        color: row.theme ? row.theme.inkMuted : "transparent"
                    }
                    Rectangle {
                        objectName: "quickFindPriorityDot"
                        visible: piece.modelData.priority
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: row.theme && piece.modelData.priorityLevel > 0
                               ? row.theme.priorityColor(piece.modelData.priorityLevel) : "transparent"
                    }
                    Item { visible: piece.modelData.priority; width: 4; height: 1 }
                    Text {
                        objectName: "quickFindMetaText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: piece.modelData.text
                        textFormat: Text.PlainText
                        font: row.theme ? row.theme.textFont("micro") : Qt.font({ weight: Font.Normal })
                        color: row.theme ? row.toneColour(piece.modelData.tone) : "transparent"
                    }
                }
            }
        }
    }

    TintedDotChip {
        id: archivedBadge
        objectName: "quickFindArchived"
        visible: row.entry.archived ?? false
        anchors.right: kind.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        theme: row.theme
        size: "badge"
        label: "Archived"
    }

    Text {
        id: kind
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.kindLabel ?? ""
        textFormat: Text.PlainText
        font: row.theme ? row.theme.textFont("micro") : Qt.font({ weight: Font.Normal })
        color: row.theme ? row.theme.inkTertiary : "transparent"
    }

    MouseArea {
        id: rowMouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: row.hovered(rowMouse.mouseX, rowMouse.mouseY)
        onPositionChanged: mouse => row.hovered(mouse.x, mouse.y)
        onClicked: row.clicked()
    }

    FocusRing {
        theme: row.theme
        shown: row.activeFocus
        radius: row.radius
    }
}
