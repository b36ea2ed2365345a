pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The goals: how many are active and completed with their average progress, then the first six
// active goals, each opening its goal, and a row for the rest that opens all goals.
Column {
    id: root

    required property WindowTheme theme
    // {"empty", "tiles", "rows", "more"}
    required property var goals
    required property string emptyText
    required property string goalHint
    required property string allGoalsHint

    readonly property var rows: root.goals.rows ?? []

    signal opened(string goalId)
    signal allOpened()

    objectName: "goalsSection"
    spacing: 12

    CardBox {
        visible: root.goals.empty ?? true
        theme: root.theme
        width: root.width
        height: emptyLine.implicitHeight + 32

        Text {
            id: emptyLine

            objectName: "goalsEmpty"
            x: 16
            y: 16
            width: parent.width - 32
            text: root.emptyText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
    }

    StatTileGroup {
        visible: !(root.goals.empty ?? true)
        theme: root.theme
        width: root.width
        height: implicitHeight
        tiles: root.goals.tiles ?? []
    }

    CardBox {
        visible: root.rows.length > 0
        theme: root.theme
        width: root.width
        height: list.height + 16

        Column {
            id: list

            y: 8
            width: parent.width

            Repeater {
                model: root.rows

                delegate: Pressable {
                    id: row

                    required property var modelData

                    objectName: "goalRow_" + row.modelData.title
                    theme: root.theme
                    width: list.width
                    height: Math.max(28, line.implicitHeight + 16)
                    borderRadius: 0
                    hoverColor: Qt.alpha(root.theme.ink, 0.03)
                    label: row.modelData.spoken
                    tooltip: root.goalHint
                    onActivated: root.opened(row.modelData.id)

                    Row {
                        id: line

                        // Pressable centres its content.
                        width: row.width - 32
                        spacing: 8

                        Text {
                            width: line.width - status.implicitWidth - (bar.visible ? bar.width + line.spacing : 0) - line.spacing
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            color: root.theme.ink
                            font: root.theme.textFont("bodyMedium")
                            elide: Text.ElideRight
                        }
                        Text {
                            id: status

                            text: row.modelData.status
                            textFormat: Text.PlainText
                            color: root.theme.inkSecondary
                            font: root.theme.textFont("caption", { features: { "tnum": 1 } })
                        }
                        Rectangle {
                            id: bar

                            visible: !row.modelData.yesOrNo
                            anchors.verticalCenter: parent.verticalCenter
                            width: 56
                            height: 3
                            color: Qt.alpha(root.theme.ink, 0.08)

                            Rectangle {
                                width: parent.width * Math.max(0, Math.min(1, row.modelData.fraction))
                                height: parent.height
                                color: root.theme.success
                            }
                        }
                    }
                }
            }

            Pressable {
                id: more

                objectName: "moreGoalsRow"
                visible: (root.goals.more ?? "").length > 0
                theme: root.theme
                width: list.width
                height: 32
                borderRadius: 0
                hoverColor: Qt.alpha(root.theme.ink, 0.03)
                label: root.goals.more ?? ""
                tooltip: root.allGoalsHint
                onActivated: root.allOpened()

                Row {
                    width: more.width - 32
                    spacing: 4

                    Text {
                        text: root.goals.more ?? ""
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("caption")
                    }
                    Text {
                        text: root.theme.iconText(0xE09B)
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 14
                        transform: Scale { origin.x: 7; xScale: Qt.locale().textDirection === Qt.RightToLeft ? -1 : 1 }
                    }
                }
            }
        }
    }
}
