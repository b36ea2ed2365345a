import QtQuick
import QtQuick.Controls
import Quellory.Chat
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The assistant's chat input: a growing field (up to four lines) in a rounded box whose outline
// turns to the focus colour, and the round send button, which stops the reply while one streams.
Item {
    id: root

    required property WindowTheme theme
    required property AssistantPanelModel panel
    readonly property bool hasText: field.text.trim() !== ""
    readonly property bool showStop: root.panel.canStop
    readonly property bool active: root.showStop || (root.hasText && !root.panel.isStreaming)

    implicitHeight: box.height + 4 + 8

    function submit() {
        if (!root.hasText || root.panel.isStreaming)
            return;
        // The model empties the draft, and the field follows it: assigning the field here would cut
        // its binding, and a message sent back to the composer would not show.
        root.panel.send(field.text);
        field.forceActiveFocus();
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
                onTextChanged: root.panel.setDraft(field.text)
                Keys.onPressed: event => {
                    if (!event.isAutoRepeat && root.panel.composerKey(event.key, event.modifiers)) {
                        event.accepted = true;
                        root.submit();
                    }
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
            Accessible.role: Accessible.Button
            Accessible.name: root.showStop ? "Stop the reply" : "Send message"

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

            MouseArea {
                anchors.fill: parent
                enabled: root.active
                onClicked: root.showStop ? root.panel.stop() : root.submit()
            }
        }
    }
}
