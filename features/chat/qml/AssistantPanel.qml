pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Chat
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The assistant panel: the header, then the greeting, a conversation or the history list, the
// notice of a failed reply and the composer. Escape leaves the history list, else closes the panel.
Rectangle {
    id: root

    required property WindowTheme theme
    required property AssistantPanelModel panel
    property bool inSheet: false

    color: root.theme.surface
    focus: true
    // What had the keys when the panel opened: they go back to it when the panel goes.
    property Item opener: null

    function isWithin(item, ancestor) {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true;
        }
        return false;
    }

    // Opened, the panel takes the keys in its message field, once it is laid out.
    Timer {
        id: fieldFocusLater
        interval: 0
        onTriggered: composer.focusField()
    }
    Component.onCompleted: {
        const focused = root.Window.activeFocusItem;
        if (focused && !root.isWithin(focused, root))
            root.opener = focused;
        fieldFocusLater.restart();
    }
    Component.onDestruction: {
        const focused = root.Window.activeFocusItem;
        const stray = !focused || focused === root.Window.contentItem || root.isWithin(focused, root);
        if (stray && root.opener && root.opener.visible)
            root.opener.forceActiveFocus(Qt.OtherFocusReason);
    }
    Keys.onEscapePressed: event => {
        if (event.isAutoRepeat)
            return;
        event.accepted = true;
        root.panel.escape();
    }

    Rectangle {
        visible: !root.inSheet
        width: 1
        height: parent.height
        color: root.theme.divider
        z: 1
    }

    AssistantPanelBackground {
        anchors.fill: parent

        Column {
            id: header

            objectName: "assistantHeader"
            width: parent.width

            Row {
                x: 12
                width: parent.width - 24
                height: 48
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.panel.glyph("auto_awesome")
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: 20
                    color: root.theme.accent
                }
                Text {
                    objectName: "assistantTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 28 - 3 * 46
                    text: root.panel.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("panelTitle")
                    color: root.theme.ink
                }
                HeaderIconButton {
                    objectName: "historyButton"
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    tooltip: root.panel.historyTooltip
                    glyph: root.panel.glyph(root.panel.showHistory ? "arrow_back" : "history")
                    onActivated: root.panel.toggleHistory()
                }
                HeaderIconButton {
                    objectName: "newConversationButton"
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    tooltip: "New conversation"
                    glyph: root.panel.glyph("add")
                    onActivated: root.panel.newConversation()
                }
                HeaderIconButton {
                    objectName: "closeAssistantButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.inSheet
                    theme: root.theme
                    tooltip: "Close (Esc)"
                    glyph: root.panel.glyph("close")
                    onActivated: root.panel.close()
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: root.theme.divider
            }
        }

        // "I learned N things" while knowledge changes wait for review.
        Item {
            id: learned

            objectName: "learnedBanner"
            y: header.height
            width: parent.width
            height: visible ? learnedBox.height + 16 : 0
            visible: root.panel.learnedText !== ""

            Rectangle {
                id: learnedBox

                x: 12
                y: 8
                width: parent.width - 24
                height: 44
                radius: 12
                color: root.theme.surfaceRaised
                border.width: 1
                border.color: root.theme.divider

                Text {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.panel.glyph("auto_awesome")
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: 18
                    color: root.theme.accent
                }
                Text {
                    objectName: "learnedText"
                    x: 40
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 40 - reviewButton.width - 16
                    text: root.panel.learnedText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("bodyMedium", { weight: Font.Medium })
                    color: root.theme.ink
                }
                ThemedButton {
                    id: reviewButton

                    objectName: "learnedReview"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    kind: "text"
                    text: "Review"
                    onClicked: root.panel.reviewLearned()
                }
            }
        }

        Item {
            id: body

            y: header.height + learned.height
            width: parent.width
            height: parent.height - header.height - learned.height - strip.height - notice.height - composer.height
            clip: true

            AssistantGreeting {
                objectName: "assistantGreeting"
                anchors.fill: parent
                visible: root.panel.body === "greeting"
                theme: root.theme
                panel: root.panel
            }

            Column {
                objectName: "assistantLoading"
                anchors.centerIn: parent
                visible: root.panel.body === "loading"
                spacing: 10

                TypingDots {
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: root.theme.accent
                    Accessible.name: "Thinking"
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Thinking"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
            }

            Column {
                objectName: "assistantFailed"
                anchors.centerIn: parent
                visible: root.panel.body === "failed"
                spacing: 4

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.panel.glyph("cloud_off")
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: 40
                    color: root.theme.inkMuted
                    opacity: 0.8
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Connection issue"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("bodyMedium", { weight: Font.Medium })
                    color: root.theme.ink
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Tap to retry"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
                ThemedButton {
                    objectName: "retryMessagesButton"
                    theme: root.theme
                    kind: "text"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Retry"
                    onClicked: root.panel.retryMessages()
                }
            }

            Flickable {
                id: conversation

                objectName: "assistantMessages"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                topMargin: 12
                bottomMargin: 12
                visible: root.panel.body === "messages"
                contentHeight: rows.height
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                readonly property bool nearEnd: conversation.contentHeight - conversation.contentY - conversation.height < 120

                function positionViewAtEnd() {
                    conversation.contentY = Math.max(-conversation.topMargin,
                                                     conversation.contentHeight + conversation.bottomMargin - conversation.height);
                }

                Column {
                    id: rows

                    width: conversation.width
                    spacing: 8

                    Repeater {
                        model: root.panel.messages

                        delegate: ChatMessageBubble {
                            width: rows.width
                            theme: root.theme
                            panel: root.panel
                        }
                    }

                    Column {
                        objectName: "liveReply"
                        width: rows.width
                        visible: root.panel.showLive
                        topPadding: 8
                        spacing: 8

                        Rectangle {
                            objectName: "ecoNotice"
                            visible: root.panel.showEcoNotice
                            width: parent.width
                            height: ecoText.implicitHeight + 16
                            radius: 12
                            color: root.theme.surfaceSunken
                            border.width: 1
                            border.color: root.theme.divider

                            Text {
                                id: ecoText

                                x: 12 + 26
                                y: 8
                                width: parent.width - 24 - 26
                                wrapMode: Text.Wrap
                                text: "Eco mode: this month's AI allowance is used up, so replies come from the faster eco model until the 1st."
                                textFormat: Text.PlainText
                                font: root.theme.textFont("caption")
                                color: root.theme.inkSecondary
                            }
                            Text {
                                x: 12
                                y: 8
                                text: root.panel.glyph("eco")
                                textFormat: Text.PlainText
                                font.family: ControlIcons.family
                                font.pixelSize: 16
                                color: root.theme.inkSecondary
                            }
                        }
                        ToolStepsSummary {
                            objectName: "liveToolSteps"
                            width: parent.width
                            theme: root.theme
                            panel: root.panel
                            tools: root.panel.liveTools
                            stepsKey: "live"
                        }
                        ChatMessageBubble {
                            objectName: "liveBubble"
                            visible: root.panel.liveText !== ""
                            tools: null
                            messageId: ""
                            width: parent.width
                            theme: root.theme
                            panel: root.panel
                            role: "assistant"
                            content: root.panel.liveText
                            streaming: root.panel.liveStreaming
                            showActions: false
                        }
                        ApprovalPromptCard {
                            visible: (root.panel.approval as ApprovalPromptModel).shown
                            width: parent.width
                            theme: root.theme
                            prompt: root.panel.approval as ApprovalPromptModel
                        }
                        Text {
                            objectName: "stoppedCaption"
                            visible: root.panel.stoppedCaption !== ""
                            text: root.panel.stoppedCaption
                            textFormat: Text.PlainText
                            font: root.theme.textFont("caption")
                            color: root.theme.inkSecondary
                        }
                        Rectangle {
                            objectName: "replyProgress"
                            visible: root.panel.showProgress
                            width: dots.implicitWidth + 24
                            height: 30
                            radius: 14
                            color: root.theme.surface
                            border.width: 1
                            border.color: root.theme.divider
                            Accessible.name: "Working on your reply"

                            TypingDots {
                                id: dots

                                anchors.centerIn: parent
                                color: root.theme.accent
                                phase: -1
                            }
                            NumberAnimation {
                                target: dots
                                property: "phase"
                                from: 0
                                to: 0.999
                                duration: 2000
                                loops: Animation.Infinite
                                running: root.panel.showProgress && !root.theme.reducedMotion
                            }
                        }
                        NoticeCard {
                            objectName: "toolLimitCard"
                            visible: root.panel.toolLimit !== ""
                            width: parent.width
                            theme: root.theme
                            message: root.panel.toolLimit
                            glyph: root.panel.glyph("pause")
                            actionLabel: "Continue"
                            onActionTriggered: root.panel.continueReply()
                        }
                    }
                }

                onContentHeightChanged: if (conversation.nearEnd) toEnd.restart()
                // After the rows and the live reply have their new heights.
                Timer {
                    id: toEnd

                    interval: 0
                    onTriggered: conversation.positionViewAtEnd()
                }
                Connections {
                    target: root.panel

                    function onScrollToEndRequested() {
                        toEnd.restart();
                    }
                    function onChanged() {
                        if (conversation.nearEnd)
                            toEnd.restart();
                    }
                }
            }

            // The history list while it loads: three bars after 150 ms.
            Repeater {
                model: root.panel.body === "history" && root.panel.historyLoader !== null ? [root.panel.historyLoader] : []

                delegate: SkeletonLoader {
                    id: historyLoading

                    required property SkeletonLoaderModel modelData

                    objectName: "assistantHistoryLoading"
                    width: body.width
                    model: historyLoading.modelData
                    theme: root.theme

                    Column {
                        x: 16
                        y: 16
                        width: historyLoading.width - 32

                        SkeletonBox {
                            width: 180
                            height: 12
                            cornerRadius: 3
                            theme: root.theme
                            loader: historyLoading
                        }
                        Item { width: 1; height: 16 }
                        SkeletonBox {
                            width: parent.width
                            height: 12
                            cornerRadius: 3
                            theme: root.theme
                            loader: historyLoading
                        }
                        Item { width: 1; height: 8 }
                        SkeletonBox {
                            width: Math.min(240, parent.width)
                            height: 12
                            cornerRadius: 3
                            theme: root.theme
                            loader: historyLoading
                        }
                    }
                }
            }

            // A failed load, or no conversation yet.
            Column {
                objectName: "assistantHistoryMessage"
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 0
                visible: root.panel.body === "history"
                         && (root.panel.historyState === "failed" || root.panel.historyState === "empty")

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.panel.glyph(root.panel.historyState === "failed" ? "cloud_off" : "chat_bubble")
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: 40
                    color: root.theme.inkMuted
                    opacity: root.panel.historyState === "failed" ? 0.8 : 1
                    Accessible.ignored: true
                }
                Item { width: 1; height: 12 }
                Text {
                    objectName: "assistantHistoryTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.panel.historyState === "failed" ? "Could not load history" : "No conversations yet"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("bodyMedium", { weight: Font.Medium })
                    color: root.theme.ink
                }
                Item { width: 1; height: 4; visible: root.panel.historyState === "empty" }
                Text {
                    width: parent.width
                    visible: root.panel.historyState === "empty"
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Start a new chat to see it here"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("bodySmall")
                    color: root.theme.inkSecondary
                }
            }

            ListView {
                id: history

                objectName: "assistantHistory"
                anchors.fill: parent
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                visible: root.panel.body === "history" && root.panel.historyState === "list"
                model: root.panel.sessions
                spacing: 4

                delegate: Rectangle {
                    id: sessionRow

                    required property string key
                    required property string title
                    required property bool selected
                    required property string time

                    objectName: "chatSessionRow"
                    x: 8
                    width: history.width - 16
                    height: Math.max(44, rowTitle.implicitHeight + 16)
                    radius: 8
                    color: sessionRow.selected ? root.theme.accentTint : "transparent"
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: sessionRow.title + ", " + sessionRow.time
                    Accessible.selected: sessionRow.selected
                    Accessible.onPressAction: root.panel.selectSession(sessionRow.key)
                    Keys.onSpacePressed: root.panel.selectSession(sessionRow.key)
                    Keys.onReturnPressed: root.panel.selectSession(sessionRow.key)
                    Keys.onEnterPressed: root.panel.selectSession(sessionRow.key)

                    Behavior on color {
                        enabled: !root.theme.reducedMotion

                        ColorAnimation { duration: 200 }
                    }
                    FocusRing {
                        theme: root.theme
                        shown: sessionRow.activeFocus
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.panel.selectSession(sessionRow.key)
                    }
                    Text {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.panel.glyph("chat_bubble")
                        textFormat: Text.PlainText
                        font.family: ControlIcons.family
                        font.pixelSize: 18
                        color: sessionRow.selected ? "#E2725B" : root.theme.inkTertiary
                    }
                    Column {
                        id: rowTitle

                        x: 42
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 42 - 44
                        spacing: 2

                        Text {
                            width: parent.width
                            text: sessionRow.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: root.theme.textFont("bodyMedium", { letterSpacing: 0.25 })
                            color: root.theme.ink
                        }
                        Text {
                            objectName: "chatSessionTime"
                            width: parent.width
                            text: sessionRow.time
                            textFormat: Text.PlainText
                            font: root.theme.textFont("bodySmall")
                            color: root.theme.inkTertiary
                        }
                    }
                    HeaderIconButton {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        theme: root.theme
                        tooltip: "Delete"
                        glyph: root.panel.glyph("delete")
                        onActivated: root.panel.deleteSession(sessionRow.key)
                    }
                }
            }
        }

        // A reply in another conversation (or behind the history list) waits for an answer: its
        // prompt, answerable here, and the way to that conversation.
        Item {
            id: strip

            objectName: "approvalStrip"
            y: body.y + body.height
            width: parent.width
            height: visible ? stripColumn.implicitHeight + 16 : 0
            visible: root.panel.approvalStripTitle !== ""

            Rectangle {
                width: parent.width
                height: 1
                color: root.theme.divider
            }
            Column {
                id: stripColumn

                x: 12
                y: 8
                width: parent.width - 24
                spacing: 4

                Item {
                    width: parent.width
                    height: Math.max(36, goToChat.implicitHeight)

                    Text {
                        objectName: "approvalStripTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - goToChat.width - 8
                        text: root.panel.approvalStripTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: root.theme.textFont("micro", { weight: Font.Bold })
                        color: root.theme.inkTertiary
                    }
                    ThemedButton {
                        id: goToChat

                        objectName: "approvalStripGoToChat"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        theme: root.theme
                        kind: "text"
                        text: "Go to chat"
                        onClicked: root.panel.goToWaitingChat()
                    }
                }
                ApprovalPromptCard {
                    objectName: "approvalStripPrompt"
                    visible: strip.visible && (root.panel.approval as ApprovalPromptModel).shown
                    width: parent.width
                    theme: root.theme
                    prompt: root.panel.approval as ApprovalPromptModel
                }
            }
        }

        Item {
            id: notice

            objectName: "assistantNotice"
            y: strip.y + strip.height
            width: parent.width
            height: visible ? noticeBox.height : 0
            visible: root.panel.noticeText !== "" && !root.panel.showHistory

            Rectangle {
                id: noticeBox

                width: parent.width
                height: noticeRow.implicitHeight + 16
                color: root.theme.info
                Accessible.role: Accessible.Grouping

                Row {
                    id: noticeRow

                    x: 8
                    y: 8
                    width: parent.width - 16
                    spacing: 8

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.panel.glyph("info_outline")
                        textFormat: Text.PlainText
                        font.family: ControlIcons.family
                        font.pixelSize: 18
                        color: root.theme.onFill
                    }
                    Text {
                        objectName: "assistantNoticeText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: noticeRow.width - 26 - 34 - (settingsButton.visible ? settingsButton.width + 8 : 0) - 16
                        text: root.panel.noticeText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: root.theme.textFont("caption")
                        color: root.theme.onFill
                    }
                    ThemedButton {
                        id: settingsButton

                        objectName: "noticeSettingsButton"
                        theme: root.theme
                        kind: "text"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.panel.noticeOffersSettings
                        text: "Open Settings"
                        onClicked: root.panel.openSettings()
                    }
                    HeaderIconButton {
                        objectName: "dismissNoticeButton"
                        anchors.verticalCenter: parent.verticalCenter
                        theme: root.theme
                        tooltip: "Dismiss"
                        glyph: root.panel.glyph("close")
                        onActivated: root.panel.dismissNotice()
                    }
                }
            }
        }

        AssistantComposerBar {
            id: composer

            objectName: "assistantComposer"
            y: parent.height - height
            width: parent.width
            visible: !root.panel.showHistory
            height: visible ? implicitHeight : 0
            theme: root.theme
            panel: root.panel
        }
    }
}
