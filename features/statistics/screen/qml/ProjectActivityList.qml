pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The project counts, then the busiest projects: six until "more" shows the rest for good. The bars
// share the highest completion count among the rows shown; neglected ones are muted with their idle
// days. A row opens its project.
Column {
    id: root

    required property WindowTheme theme
    // {"tiles", "rows", "message"}
    required property var projects
    required property string projectHint
    required property string moreHint
    // The label of the row for `hidden` projects not shown.
    required property var moreLabel

    readonly property var rows: root.projects.rows ?? []
    property bool expanded: false
    readonly property var shown: root.expanded ? root.rows : root.rows.slice(0, 6)
    readonly property int max: root.shown.reduce((top, row) => Math.max(top, row.completed), 0)

    signal opened(string projectId)

    objectName: "projectActivityList"
    spacing: 12

    CardBox {
        visible: root.rows.length === 0
        theme: root.theme
        width: root.width
        height: messageText.implicitHeight + 32

        Text {
            id: messageText

            objectName: "projectsMessage"
            x: 16
            y: 16
            width: parent.width - 32
            text: root.projects.message ?? ""
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
            wrapMode: Text.Wrap
        }
    }

    StatTileGroup {
        visible: root.rows.length > 0
        theme: root.theme
        width: root.width
        height: implicitHeight
        tiles: root.projects.tiles ?? []
    }

    CardBox {
        visible: root.rows.length > 0
        theme: root.theme
        width: root.width
        height: list.height + 32

        Column {
            id: list

            x: 16
            y: 16
            width: parent.width - 32

            Repeater {
                model: root.shown

                delegate: Pressable {
                    id: row

                    required property var modelData

                    objectName: "projectRow_" + row.modelData.name
                    theme: root.theme
                    width: list.width
                    height: Math.max(28, content.implicitHeight + 12)
                    borderRadius: 0
                    hoverColor: Qt.alpha(root.theme.ink, 0.03)
                    label: row.modelData.spoken
                    tooltip: root.projectHint
                    onActivated: root.opened(row.modelData.id)

                    Column {
                        id: content

                        // Pressable centres its content.
                        width: row.width
                        spacing: 6

                        // The counts and the idle days keep their width; the name takes the rest.
                        TrailingCappedRow {
                            width: content.width

                            Text {
                                objectName: "projectRowName"
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                color: row.modelData.neglected ? root.theme.inkMuted : root.theme.ink
                                font: root.theme.textFont("bodyMedium")
                                elide: Text.ElideRight
                            }
                            Row {
                                objectName: "projectRowMeta"
                                leftPadding: 8
                                spacing: 8

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: row.modelData.countText
                                    textFormat: Text.PlainText
                                    color: root.theme.inkSecondary
                                    font: root.theme.textFont("caption", { features: { "tnum": 1 } })
                                }
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: row.modelData.idleText.length > 0
                                    width: visible ? idleText.implicitWidth + 12 : 0
                                    height: idleText.implicitHeight + 4
                                    radius: height / 2
                                    color: Qt.alpha(root.theme.ink, 0.06)

                                    Text {
                                        id: idleText

                                        anchors.centerIn: parent
                                        text: row.modelData.idleText
                                        textFormat: Text.PlainText
                                        color: root.theme.inkSecondary
                                        font: root.theme.textFont("micro", { features: { "tnum": 1 } })
                                    }
                                }
                            }
                        }
                        Rectangle {
                            visible: row.modelData.countText.length > 0
                            width: content.width
                            height: 3
                            color: Qt.alpha(root.theme.ink, 0.08)

                            Rectangle {
                                width: root.max >= 1 ? parent.width * Math.max(0, Math.min(1, row.modelData.completed / root.max)) : 0
                                height: parent.height
                                color: row.modelData.neglected ? Qt.alpha(root.theme.ink, root.theme.dark ? 0.20 : 0.14) : root.theme.success
                            }
                        }
                    }
                }
            }

            Pressable {
                id: more

                objectName: "moreProjectsRow"
                visible: root.shown.length < root.rows.length
                theme: root.theme
                width: list.width
                height: 28
                borderRadius: 0
                hoverColor: Qt.alpha(root.theme.ink, 0.03)
                label: root.moreLabel(root.rows.length - root.shown.length)
                tooltip: root.moreHint
                onActivated: root.expanded = true

                Row {
                    width: more.width
                    spacing: 4

                    Text {
                        text: more.label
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
