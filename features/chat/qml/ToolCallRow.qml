pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Chat
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One tool call as a card: its status badge, what it did and how it came out; a failed call's
// reason with "Ask AI to retry"; and, behind the chevron, what it returned.
Rectangle {
    id: row

    required property WindowTheme theme
    required property AssistantPanelModel panel
    // A call of the panel model's toolStepsView.
    required property var call
    property bool expanded: false
    readonly property string status: row.call.status
    readonly property color sage: "#7A8560"
    readonly property color brick: "#B0432A"

    objectName: "toolCallRow"
    implicitHeight: content.implicitHeight
    radius: 16
    color: row.theme.surface
    border.width: 1
    border.color: row.status === "running" ? Qt.rgba(row.theme.ink.r, row.theme.ink.g, row.theme.ink.b, 0.08)
                  : row.status === "success" ? Qt.rgba(row.sage.r, row.sage.g, row.sage.b, 0.3)
                  : row.status === "failed" ? Qt.rgba(row.brick.r, row.brick.g, row.brick.b, 0.3)
                  : row.theme.border

    Behavior on border.color {
        enabled: !row.theme.reducedMotion

        ColorAnimation { duration: 300; easing.type: Easing.OutCubic }
    }

    Column {
        id: content

        width: row.width

        Pressable {
            id: header

            objectName: "toolCallHeader"
            width: row.width
            height: Math.max(badge.height, texts.implicitHeight) + 28
            theme: row.theme
            enabled: row.call.hasDetails
            borderRadius: 16
            label: row.call.title + ", " + row.call.subtitle
            Accessible.role: row.call.hasDetails ? Accessible.Button : Accessible.StaticText
            onActivated: row.expanded = !row.expanded

            Item {
                width: header.width
                height: header.height

                Rectangle {
                    id: badge

                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    radius: 16
                    color: row.status === "success" ? Qt.rgba(row.sage.r, row.sage.g, row.sage.b, 0.12)
                           : row.status === "failed" ? Qt.rgba(row.brick.r, row.brick.g, row.brick.b, 0.1)
                           : Qt.rgba(row.theme.ink.r, row.theme.ink.g, row.theme.ink.b, 0.04)
                    border.width: row.status === "running" || row.status === "declined" ? 1 : 0
                    border.color: row.theme.border

                    TypingDots {
                        anchors.centerIn: parent
                        visible: row.status === "running"
                        color: row.theme.accent
                    }
                    Text {
                        objectName: "toolCallBadge"
                        anchors.centerIn: parent
                        visible: row.status !== "running"
                        text: row.panel.glyph(row.status === "success" ? "check" : row.status === "failed" ? "error_outline" : "block")
                        textFormat: Text.PlainText
                        font.family: ControlIcons.family
                        font.pixelSize: row.status === "declined" ? 16 : 18
                        color: row.status === "success" ? row.theme.success
                               : row.status === "failed" ? row.theme.accent : row.theme.inkTertiary
                    }
                }
                Column {
                    id: texts

                    x: 58
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 58 - (chevron.visible ? 40 : 14)
                    spacing: 3

                    Text {
                        objectName: "toolCallTitle"
                        width: parent.width
                        text: row.call.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: row.theme.textFont("bodyMedium", { weight: Font.Bold })
                        color: row.theme.ink
                    }
                    Text {
                        objectName: "toolCallSubtitle"
                        width: parent.width
                        text: row.call.subtitle
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: row.theme.textFont("caption")
                        color: row.theme.inkSecondary
                    }
                }
                Text {
                    id: chevron

                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.call.hasDetails
                    text: row.panel.glyph("expand_more")
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: 20
                    color: row.theme.inkTertiary
                    rotation: row.expanded ? 180 : 0

                    Behavior on rotation {
                        enabled: !row.theme.reducedMotion

                        NumberAnimation { duration: 200 }
                    }
                }
            }
        }

        Item {
            visible: row.call.errorPanel
            width: row.width
            height: visible ? errorBox.height + 14 : 0

            Rectangle {
                id: errorBox

                objectName: "toolCallError"
                x: 14
                width: parent.width - 28
                height: errorColumn.implicitHeight + 20
                radius: 10
                color: Qt.rgba(row.brick.r, row.brick.g, row.brick.b, 0.08)
                border.width: 1
                border.color: Qt.rgba(row.brick.r, row.brick.g, row.brick.b, 0.2)

                Column {
                    id: errorColumn

                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 8

                    Row {
                        width: parent.width
                        spacing: 8

                        Text {
                            text: row.panel.glyph("error_outline")
                            textFormat: Text.PlainText
                            font.family: ControlIcons.family
                            font.pixelSize: 16
                            color: row.theme.accent
                        }
                        Text {
                            objectName: "toolCallErrorText"
                            width: parent.width - 24
                            text: row.call.errorText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: row.theme.textFont("caption")
                            color: row.theme.accent
                        }
                    }
                    Pressable {
                        id: retry

                        objectName: "askAiToRetry"
                        visible: row.call.canRetry && !row.panel.isStreaming
                        theme: row.theme
                        label: "Ask AI to retry"
                        borderRadius: 10
                        minSize: 36
                        width: retryRow.width + 24
                        height: 36
                        onActivated: row.panel.retryToolCall(row.call.toolName, row.call.error)

                        Rectangle {
                            width: retry.width
                            height: retry.height
                            radius: 10
                            color: "transparent"
                            border.width: 1
                            border.color: Qt.rgba(row.brick.r, row.brick.g, row.brick.b, 0.3)

                            Row {
                                id: retryRow

                                anchors.centerIn: parent
                                spacing: 6

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: row.panel.glyph("refresh")
                                    textFormat: Text.PlainText
                                    font.family: ControlIcons.family
                                    font.pixelSize: 14
                                    color: row.theme.accent
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "Ask AI to retry"
                                    textFormat: Text.PlainText
                                    font: row.theme.textFont("labelSmall", { weight: Font.Medium })
                                    color: row.theme.accent
                                }
                            }
                        }
                    }
                }
            }
        }

        Item {
            visible: row.expanded && row.call.hasDetails
            width: row.width
            height: visible ? details.implicitHeight + 29 : 0

            Rectangle {
                width: parent.width
                height: 1
                color: row.theme.divider
            }
            Column {
                id: details

                objectName: "toolResultView"
                x: 14
                y: 15
                width: parent.width - 28
                spacing: 0

                Repeater {
                    model: row.expanded ? row.call.cards : []

                    delegate: ResultCard {
                        required property var modelData

                        width: details.width
                        theme: row.theme
                        panel: row.panel
                        card: modelData
                    }
                }
                Text {
                    objectName: "toolResultFootnote"
                    visible: row.call.footnote !== ""
                    leftPadding: 4
                    topPadding: 8
                    text: row.call.footnote
                    textFormat: Text.PlainText
                    font: row.theme.textFont("caption", { weight: Font.Medium })
                    color: row.theme.inkTertiary
                }
            }
        }
    }
}
