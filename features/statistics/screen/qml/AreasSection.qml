pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The areas with activity in the range, most completions first, each with its share of all
// completions; a row opens its area. Without any: one sentence in a card.
Item {
    id: root

    required property WindowTheme theme
    // {"rows": [...], "message"}
    required property var areas
    required property string hint

    readonly property var rows: root.areas.rows ?? []

    signal opened(string areaId)

    objectName: "areasSection"
    implicitHeight: root.rows.length > 0 ? card.height : message.height

    CardBox {
        id: message

        visible: root.rows.length === 0
        theme: root.theme
        width: root.width
        height: messageText.implicitHeight + 32

        Text {
            id: messageText

            objectName: "areasMessage"
            x: 16
            y: 16
            width: parent.width - 32
            text: root.areas.message ?? ""
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
            wrapMode: Text.Wrap
        }
    }

    CardBox {
        id: card

        visible: root.rows.length > 0
        theme: root.theme
        width: root.width
        height: list.height + 16

        Column {
            id: list

            y: 8
            width: card.width

            Repeater {
                model: root.rows

                delegate: Pressable {
                    id: row

                    required property var modelData

                    objectName: "areaRow_" + row.modelData.name
                    theme: root.theme
                    width: list.width
                    height: Math.max(28, content.implicitHeight + 16)
                    borderRadius: 0
                    hoverColor: Qt.alpha(root.theme.ink, 0.03)
                    label: row.modelData.spoken
                    tooltip: root.hint
                    onActivated: root.opened(row.modelData.id)

                    Column {
                        id: content

                        // Pressable centres its content.
                        width: row.width - 32
                        spacing: 6

                        Row {
                            width: content.width
                            spacing: 8

                            Rectangle {
                                visible: row.modelData.color.length > 0
                                anchors.verticalCenter: parent.verticalCenter
                                width: 10
                                height: 10
                                radius: 3
                                color: row.modelData.color.length > 0 ? row.modelData.color : "transparent"
                            }
                            Text {
                                width: content.width - completed.implicitWidth - 26
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                color: root.theme.ink
                                font: root.theme.textFont("bodyMedium")
                                elide: Text.ElideRight
                            }
                            Text {
                                id: completed

                                text: row.modelData.completedText
                                textFormat: Text.PlainText
                                color: root.theme.inkSecondary
                                font: root.theme.textFont("caption", { features: { "tnum": 1 } })
                            }
                        }
                        // The share of all completions.
                        Rectangle {
                            width: content.width
                            height: 3
                            color: Qt.alpha(root.theme.ink, 0.08)

                            Rectangle {
                                width: row.modelData.total >= 1 ? parent.width * Math.max(0, Math.min(1, row.modelData.completed / row.modelData.total)) : 0
                                height: parent.height
                                color: root.theme.success
                            }
                        }
                        Text {
                            text: row.modelData.caption
                            textFormat: Text.PlainText
                            color: root.theme.inkMuted
                            font: root.theme.textFont("caption", { features: { "tnum": 1 } })
                        }
                    }
                }
            }
        }
    }
}
