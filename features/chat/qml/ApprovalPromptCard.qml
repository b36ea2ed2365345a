pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Chat
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The card that asks to allow what the reply wants to change: the title with the tool's action and
// the countdown, the arguments' digest or the calls by tool, then "Allow", "Not this time", "Always
// allow" and "Never allow" with the note on what the last two do.
Rectangle {
    id: card

    required property WindowTheme theme
    required property ApprovalPromptModel prompt

    // A push button of the card: filled with ink, outlined, or a small text button.
    component AnswerButton: Button {
        id: answer

        property string look: "text"
        readonly property color labelColor: answer.look === "filled" ? card.theme.background
                                            : answer.look === "outlined" ? card.theme.ink
                                                                         : card.theme.inkSecondary

        focusPolicy: Qt.StrongFocus
        implicitHeight: answer.look === "text" ? 36 : 40
        leftPadding: 8
        rightPadding: 8
        Accessible.role: Accessible.Button
        Accessible.name: answer.text
        Keys.onReturnPressed: answer.clicked()
        Keys.onEnterPressed: answer.clicked()

        contentItem: Text {
            text: answer.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: answer.labelColor
            opacity: answer.enabled ? 1 : 0.38
            font: answer.look === "text" ? card.theme.textFont("bodySmall")
                                         : card.theme.textFont("labelSmall", { weight: Font.Bold })
        }
        background: Rectangle {
            radius: 8
            color: answer.look === "filled" ? card.theme.ink : "transparent"
            opacity: answer.enabled || answer.look !== "filled" ? 1 : 0.38
            border.width: answer.look === "outlined" ? 1 : 0
            border.color: card.theme.border

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: answer.labelColor
                opacity: answer.down ? 0.16 : answer.hovered ? 0.08 : 0
            }
            FocusRing {
                anchors.margins: -3
                theme: card.theme
                shown: answer.visualFocus
            }
        }
    }

    objectName: "approvalPrompt"
    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: card.theme.surfaceSunken
    border.width: 1
    border.color: card.theme.border
    Accessible.role: Accessible.Grouping
    Accessible.name: card.prompt ? card.prompt.accessibleLabel : ""

    Column {
        id: column

        x: 14
        y: 12
        width: card.width - 28
        spacing: 0

        Item {
            width: parent.width
            height: Math.max(titleColumn.implicitHeight, 16)

            Column {
                id: titleColumn

                width: parent.width - timeBox.width - 8

                Text {
                    objectName: "approvalTitle"
                    width: parent.width
                    text: card.prompt.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.35
                    font: card.theme.textFont("bodyMedium", { weight: Font.Bold })
                    color: card.theme.ink
                }
                Text {
                    objectName: "approvalSubtitle"
                    visible: card.prompt.subtitle !== ""
                    width: parent.width
                    text: card.prompt.subtitle
                    textFormat: Text.PlainText
                    font: card.theme.textFont("labelSmall", { weight: Font.Medium })
                    color: card.theme.inkTertiary
                }
            }
            Item {
                id: timeBox

                anchors.right: parent.right
                y: 2
                width: card.prompt.responding ? 14 : countdownText.implicitWidth
                height: 14

                Text {
                    id: countdownText

                    objectName: "approvalCountdown"
                    visible: !card.prompt.responding
                    text: card.prompt.countdown
                    textFormat: Text.PlainText
                    font: card.theme.textFont("labelSmall", { weight: card.prompt.urgent ? Font.Bold : Font.Normal,
                                                              features: { "tnum": 1 } })
                    color: card.prompt.urgent ? card.theme.ink : card.theme.inkTertiary
                }
                AppSpinner {
                    visible: card.prompt.responding
                    theme: card.theme
                    size: 14
                }
            }
        }
        Text {
            objectName: "approvalDigest"
            visible: card.prompt.digest !== ""
            topPadding: 4
            width: parent.width
            text: card.prompt.digest
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            font: card.theme.textFont("bodySmall")
            color: card.theme.inkSecondary
        }
        Repeater {
            model: card.prompt.lines

            Text {
                required property var modelData

                objectName: modelData.header ? "approvalGroupHeader" : "approvalCallLine"
                topPadding: modelData.header ? 4 : 0
                width: column.width
                text: modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: modelData.header ? card.theme.textFont("labelSmall", { weight: Font.Bold })
                                       : card.theme.textFont("bodySmall")
                color: modelData.header ? card.theme.inkTertiary : card.theme.inkSecondary
            }
        }
        AnswerButton {
            objectName: "approvalShowMore"
            visible: card.prompt.moreLabel !== ""
            leftPadding: 0
            text: card.prompt.moreLabel
            onClicked: card.prompt.toggleMore()
        }
        Item {
            width: 1
            height: 12
        }
        Row {
            width: parent.width
            spacing: 8

            AnswerButton {
                objectName: "approvalAllow"
                width: (parent.width - 8) / 2
                look: "filled"
                text: "Allow"
                enabled: card.prompt.answerable
                onClicked: card.prompt.allow()
            }
            AnswerButton {
                objectName: "approvalDecline"
                width: (parent.width - 8) / 2
                look: "outlined"
                text: "Not this time"
                enabled: card.prompt.answerable
                onClicked: card.prompt.decline()
            }
        }
        Row {
            topPadding: 4
            spacing: 0

            AnswerButton {
                objectName: "approvalAlwaysAllow"
                text: "Always allow"
                enabled: card.prompt.answerable
                onClicked: card.prompt.alwaysAllow()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "·"
                textFormat: Text.PlainText
                font: card.theme.textFont("bodySmall")
                color: card.theme.inkTertiary
                Accessible.ignored: true
            }
            AnswerButton {
                objectName: "approvalNeverAllow"
                text: "Never allow"
                enabled: card.prompt.answerable
                onClicked: card.prompt.neverAllow()
            }
        }
        Text {
            objectName: "approvalScopeNote"
            leftPadding: 8
            width: parent.width
            text: card.prompt.scopeNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: card.theme.textFont("labelSmall", { weight: Font.Medium })
            color: card.theme.inkTertiary
        }
    }
}
