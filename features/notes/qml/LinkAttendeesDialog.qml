pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "LinkAttendeesDialog" inside the surface frame titled "Link attendees to
// people": the explanation, one check row per attendee (the rows scroll, the buttons stay), then
// "Skip" and the primary button. The host gives `content`, whose "choice" is the AttendeeLinkChoice;
// its buttons close the overlay from C++.
Item {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property var choice: dialog.content ? dialog.content.choice : null

    implicitWidth: 420
    implicitHeight: body.implicitHeight
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    Column {
        id: body

        visible: dialog.choice !== null && dialog.theme !== null
        width: dialog.width
        spacing: 12

        Text {
            objectName: "linkAttendeesExplanation"
            width: body.width
            text: dialog.choice ? dialog.choice.explanation : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: dialog.theme ? dialog.theme.textFont("bodyMedium") : Qt.font({})
            color: dialog.theme ? dialog.theme.inkSecondary : "grey"
        }

        ListView {
            id: rows

            objectName: "linkAttendeesRows"
            width: body.width
            height: Math.min(contentHeight, 280)
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.choice ? dialog.choice.rows : []

            delegate: Pressable {
                id: row

                required property var modelData
                required property int index

                objectName: "linkAttendeeRow_" + row.index
                width: rows.width
                height: 52
                theme: dialog.theme
                borderRadius: 8
                hoverColor: dialog.theme ? dialog.theme.hoverOverlay : "transparent"
                label: row.modelData.title
                onActivated: dialog.choice.toggle(row.index)

                Rectangle {
                    objectName: "linkAttendeeCheck_" + row.index
                    x: 8
                    y: (row.height - height) / 2
                    width: 18
                    height: 18
                    radius: 4
                    color: row.modelData.checked && dialog.theme ? dialog.theme.accent : "transparent"
                    border.width: 2
                    border.color: dialog.theme ? (row.modelData.checked ? dialog.theme.accent : dialog.theme.border) : "grey"

                    Text {
                        anchors.centerIn: parent
                        visible: row.modelData.checked
                        text: "\u2713"
                        textFormat: Text.PlainText
                        font: dialog.theme ? dialog.theme.textFont("caption", { weight: Font.Bold }) : Qt.font({})
                        color: dialog.theme ? dialog.theme.onFill : "white"
                    }
                }
                Column {
                    x: 38
                    y: (row.height - height) / 2
                    width: row.width - 46
                    spacing: 2

                    Text {
                        width: parent.width
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: dialog.theme ? dialog.theme.textFont("rowTitle", { weight: Font.Medium }) : Qt.font({})
                        color: dialog.theme ? dialog.theme.ink : "black"
                    }
                    Text {
                        width: parent.width
                        text: row.modelData.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({})
                        color: dialog.theme ? dialog.theme.inkSecondary : "grey"
                    }
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 8

            DialogButton {
                objectName: "linkAttendeesSkip"
                theme: dialog.theme
                text: "Skip"
                textColor: dialog.theme ? dialog.theme.inkSecondary : "grey"
                onActivated: dialog.choice.skip()
            }
            DialogButton {
                objectName: "linkAttendeesConfirm"
                theme: dialog.theme
                text: dialog.choice ? dialog.choice.primaryLabel : ""
                fill: dialog.theme ? dialog.theme.strongFill : "black"
                textColor: dialog.theme ? dialog.theme.onFill : "white"
                onActivated: dialog.choice.confirm()
            }
        }
    }
}
