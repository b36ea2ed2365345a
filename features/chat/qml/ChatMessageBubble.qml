import QtQuick
import Quellory.Chat
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One message: the user's as plain text in a raised bubble at the end of the row; the assistant's
// as Markdown at the start, with a blinking caret while it is written and, once saved, a Copy action
// that shows while the pointer is over it.
Item {
    id: root

    required property WindowTheme theme
    required property AssistantPanelModel panel
    required property string role
    required property string content
    // The reply's steps and calls ({"steps", "canOpen", "calls"}); none for the user's messages.
    required property var tools
    required property string messageId
    property bool streaming: false
    property bool showActions: true
    readonly property bool fromUser: root.role === "user"
    readonly property ReplyCopyState copyState: root.panel.createCopyState(root) as ReplyCopyState

    implicitHeight: root.fromUser ? userBubble.height : reply.height + 8

    HoverHandler {
        id: hover
    }

    Rectangle {
        id: userBubble

        objectName: "userBubble"
        visible: root.fromUser
        anchors.right: parent.right
        width: Math.min(root.width * 0.82, userText.implicitWidth + 24)
        height: userText.implicitHeight + 20
        radius: 12
        color: root.theme.surfaceRaised
        border.width: 1
        border.color: root.theme.border

        TextEdit {
            id: userText

            x: 12
            y: 10
            width: userBubble.width - 24
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            text: root.content
            font: root.theme.textFont("bodyMedium")
            color: root.theme.ink
        }
    }

    Column {
        id: reply

        visible: !root.fromUser
        y: 4
        width: root.width
        spacing: 4

        ToolStepsSummary {
            width: reply.width
            theme: root.theme
            panel: root.panel
            tools: root.tools
            stepsKey: root.messageId
        }
        Item {
            visible: root.content !== ""
            width: reply.width
            height: replyText.height

            // Selectable like the user's text; a link opens outside the application.
            TextEdit {
                id: replyText

                objectName: "replyText"
                width: parent.width - (caret.visible ? 4 : 0) - 10
                height: implicitHeight
                readOnly: true
                selectByMouse: true
                persistentSelection: true
                activeFocusOnTab: false
                wrapMode: TextEdit.Wrap
                // escaped markup: markdownStyledText escapes every piece of source text and drops raw HTML
                textFormat: TextEdit.RichText
                // Links in the accent colour (a rich text's own links take the system's).
                text: ControlsStyle.markdownStyledText(root.content, root.theme.ink)
                      .replace(/<a href=/g, "<a style=\"color:" + root.theme.accent + "\" href=")
                font.family: root.theme.textFont("bodyMedium").family
                font.pixelSize: 13
                color: root.theme.inkSecondary
                selectionColor: Qt.rgba(root.theme.accent.r, root.theme.accent.g, root.theme.accent.b, 0.3)
                selectedTextColor: root.theme.ink
                Accessible.role: Accessible.StaticText
                Accessible.name: root.content
                onLinkActivated: link => root.panel.openLink(link)

                HoverHandler {
                    cursorShape: replyText.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
                }
            }
            Rectangle {
                id: caret

                objectName: "streamingCaret"
                visible: root.streaming
                anchors.left: replyText.right
                anchors.leftMargin: 1
                anchors.bottom: replyText.bottom
                anchors.bottomMargin: 2
                width: 2
                height: 16
                radius: 1
                color: root.theme.accent
                opacity: root.theme.reducedMotion ? 0.7 : 0.25 + 0.75 * caret.phase

                property real phase

                SequentialAnimation on phase {
                    running: caret.visible && !root.theme.reducedMotion
                    loops: Animation.Infinite
                    NumberAnimation { from: 0; to: 1; duration: 530 }
                    NumberAnimation { from: 1; to: 0; duration: 530 }
                }
            }
        }

        Row {
            id: actions

            objectName: "replyActions"
            visible: root.showActions && !root.streaming && root.content !== ""
            // Shown under the pointer, and while the keys are on one of them.
            opacity: hover.hovered || copyButton.activeFocus || report.activeFocus ? 1 : 0
            height: 30

            Behavior on opacity {
                NumberAnimation { duration: 150 }
            }

            Pressable {
                id: copyButton

                objectName: "copyReplyButton"
                theme: root.theme
                tooltip: root.copyState.copied ? "Copied" : "Copy"
                label: root.copyState.copied ? "Copied" : "Copy"
                borderRadius: 6
                hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.05)
                onActivated: root.copyState.copy(root.content)

                Text {
                    padding: 8
                    text: root.panel.glyph(root.copyState.copied ? "check" : "content_copy")
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: 14
                    color: root.copyState.copied ? root.theme.success : root.theme.inkSecondary
                }
            }
            Pressable {
                id: report

                readonly property bool reported: root.panel.reportedIds.length >= 0 && root.panel.isReported(root.messageId)

                objectName: "reportReplyButton"
                visible: root.messageId !== ""
                enabled: !reported
                theme: root.theme
                tooltip: reported ? "Reported" : "Report reply"
                label: reported ? "Reported" : "Report reply"
                borderRadius: 6
                hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.05)
                onActivated: root.panel.reportReply(root.messageId)

                Text {
                    padding: 8
                    text: root.panel.glyph(report.reported ? "flag" : "outlined_flag")
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: 14
                    color: root.theme.inkSecondary
                }
            }
        }
    }
}
