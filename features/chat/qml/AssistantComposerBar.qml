pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Chat
import Quellory.Tasks.Pickers
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The assistant's chat input: a growing field (up to four lines) in a rounded box whose outline
// turns to the focus colour, and the round send button, which stops the reply while one streams.
// "@" opens the search of the user's items over the field; the item chosen is written in as a mention
// and travels with the message.
Item {
    id: root

    required property WindowTheme theme
    required property AssistantPanelModel panel
    readonly property bool hasText: field.text.trim() !== ""
    readonly property bool showStop: root.panel.canStop
    readonly property bool active: root.showStop || (root.hasText && !root.panel.isStreaming)

    implicitHeight: box.height + 4 + 8

    function focusField() {
        field.forceActiveFocus(Qt.OtherFocusReason);
    }

    function submit() {
        if (!root.hasText || root.panel.isStreaming)
            return;
        // The model empties the draft, and the field follows it: assigning the field here would cut
        // its binding, and a message sent back to the composer would not show.
        root.panel.send(field.text);
        field.forceActiveFocus();
    }

    // The "@" search floats 8 px over the box's top-left corner; the field keeps the focus and
    // relays the keys.
    InlineTriggerPopup {
        theme: root.theme
        controller: root.panel.mentionTriggers as InlineTriggerController
        field: QtObject {
            readonly property Item editor: listAnchor
        }
    }
    Connections {
        target: root.panel
        function onComposerCaretRequested(caret: int) {
            field.cursorPosition = caret
            field.forceActiveFocus()
        }
    }

    Rectangle {
        x: 0
        width: root.width
        height: 1
        color: root.theme.divider
    }

    Rectangle {
        id: box

        x: 12 + 8
        y: 4 + 4
        width: root.width - 40
        height: Math.max(44, scroller.height + 6)
        radius: 22
        color: root.theme.surfaceSunken
        border.width: 1
        border.color: field.activeFocus ? root.theme.focusColor : root.theme.border

        Item {
            id: listAnchor

            // Read as a caret by the popup, which keeps 4 px clear of it.
            property rect cursorRectangle: Qt.rect(0, -4, 0, 0)
        }

        Behavior on border.color {
            ColorAnimation { duration: 200; easing.type: Easing.OutQuad }
        }

        // Grows with the text up to four lines, then scrolls.
        Flickable {
            id: scroller

            x: 0
            y: 0
            width: box.width - button.width - 4
            height: Math.min(field.implicitHeight, field.font.pixelSize * 1.5 * 4 + 20)
            contentHeight: field.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            TextArea.flickable: TextArea {
                id: field

                objectName: "composerField"
                placeholderText: "Message Quellory…"
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                leftPadding: 14
                topPadding: 10
                bottomPadding: 10
                rightPadding: 4
                background: null
                font: root.theme.textFont("bodyMedium")
                color: root.theme.ink
                placeholderTextColor: root.theme.inkMuted
                text: root.panel.draft
                // Each mention of the draft reads as a tinted label behind its "@" and name.
                Repeater {
                    model: root.panel.draftMentions

                    Rectangle {
                        id: mark

                        required property var modelData
                        readonly property rect from: field.positionToRectangle(mark.modelData.start)
                        readonly property rect to: field.positionToRectangle(mark.modelData.end)

                        objectName: "composerMentionMark"
                        z: -1
                        visible: mark.from.y === mark.to.y
                        x: mark.from.x - 2
                        y: mark.from.y
                        width: mark.to.x - mark.from.x + 4
                        height: mark.from.height
                        radius: 4
                        color: Qt.alpha(root.theme.accent, 0.14)
                    }
                }
                Accessible.role: Accessible.EditableText
                Accessible.name: "Message Quellory"
                onTextChanged: root.panel.setDraft(field.text, field.cursorPosition)
                onCursorPositionChanged: root.panel.setDraft(field.text, field.cursorPosition)
                onActiveFocusChanged: {
                    if (!field.activeFocus)
                        root.panel.composerBlurred()
                }
                // An open "@" search takes Escape before the panel does.
                Keys.onShortcutOverride: event => {
                    if (event.key === Qt.Key_Escape && root.panel.mentionTriggers.popup !== null)
                        event.accepted = true
                }
                Keys.onPressed: event => {
                    if (event.isAutoRepeat)
                        return;
                    const outcome = root.panel.composerKey(event.key, event.modifiers);
                    if (outcome === "") {
                        // Tab moves on rather than typing a tab character.
                        if (FocusSteps.passTab(field, event.key, event.modifiers))
                            event.accepted = true;
                        return;
                    }
                    event.accepted = true;
                    if (outcome === "send")
                        root.submit();
                }
            }
        }

        Item {
            id: button

            objectName: "composerButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 44
            height: 44
            activeFocusOnTab: root.active
            Accessible.role: Accessible.Button
            Accessible.name: root.showStop ? "Stop the reply" : "Send message"
            Accessible.onPressAction: button.press()
            Keys.onPressed: event => {
                if (FocusSteps.presses(event.key, event.modifiers)) {
                    button.press()
                    event.accepted = true
                }
            }

            function press() {
                if (!root.active)
                    return;
                if (root.showStop)
                    root.panel.stop();
                else
                    root.submit();
            }


            Rectangle {
                anchors.centerIn: parent
                width: 28
                height: 28
                radius: 14
                color: root.active ? root.theme.accent : root.theme.subtleTint

                Behavior on color {
                    ColorAnimation { duration: 200; easing.type: Easing.OutQuad }
                }

                Text {
                    anchors.centerIn: parent
                    visible: root.showStop || !root.panel.isStreaming
                    text: root.panel.glyph(root.showStop ? "stop" : "send")
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: root.showStop ? 18 : 16
                    color: root.active ? "white" : root.theme.inkMuted
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: !root.showStop && root.panel.isStreaming
                    running: visible
                    width: 14
                    height: 14
                    opacity: 0.8
                }
            }

            FocusRing {
                theme: root.theme
                shown: button.activeFocus
                radius: 22
            }

            MouseArea {
                anchors.fill: parent
                enabled: root.active
                onClicked: button.press()
            }
        }
    }
}
