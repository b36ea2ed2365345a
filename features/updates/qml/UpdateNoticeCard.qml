import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The update banner's card: title and subtitle, the release notes under a divider when there are
// any, then "Later" and the primary button. Escape inside the card runs "Later"; once shown, the
// primary button takes the keyboard focus unless something else on the page holds it.
EscapeKeyScope {
    id: root

    required property WindowTheme theme
    property string title: ""
    property string subtitle: ""
    property string notesMarkdown: ""
    property string primaryLabel: ""

    signal primaryActivated()
    signal laterActivated()

    implicitWidth: 440
    implicitHeight: column.implicitHeight + 16 + 14

    onEscapePressed: root.laterActivated()

    function takeFocusIfFree() {
        const window = root.Window.window
        const current = window ? window.activeFocusItem : null
        if (root.visible && (current === null || current === window.contentItem))
            primary.forceActiveFocus()
    }

    // After the first frame, once the card is placed.
    Timer {
        interval: 0
        running: true
        onTriggered: root.takeFocusIfFree()
    }

    // The card's shadow, 3 px down, and the raised surface with its border.
    Rectangle {
        x: 0
        y: 3
        width: root.width
        height: root.height
        radius: 18
        color: Qt.alpha(root.theme.shadowTint, 0.18)
    }
    Rectangle {
        objectName: "updateNoticeCard"
        anchors.fill: parent
        radius: 18
        color: root.theme.surfaceRaised
        border.width: 1
        border.color: root.theme.border
    }

    Column {
        id: column

        x: 18
        y: 16
        width: root.width - 36

        Item {
            width: parent.width
            height: heading.implicitHeight
            Accessible.role: Accessible.Grouping
            Accessible.name: root.title + ". " + root.subtitle

            Column {
                id: heading

                width: parent.width
                spacing: 4

                Text {
                    objectName: "updateNoticeTitle"
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: root.theme.ink
                    font: root.theme.textFont("titleSmall", { weight: Font.Bold, letterSpacing: -0.1 })
                }
                Text {
                    objectName: "updateNoticeSubtitle"
                    width: parent.width
                    text: root.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: root.theme.inkMuted
                    font: root.theme.textFont("caption")
                }
            }
        }

        Item {
            width: 1
            height: root.notesMarkdown.length > 0 ? 12 : 0
        }
        Rectangle {
            visible: root.notesMarkdown.length > 0
            width: parent.width
            height: 1
            color: root.theme.divider
        }
        Item {
            width: 1
            height: root.notesMarkdown.length > 0 ? 10 : 0
        }
        MarkdownTextBox {
            objectName: "updateNoticeNotes"
            visible: root.notesMarkdown.length > 0
            width: parent.width
            theme: root.theme
            markdown: root.notesMarkdown
            maxHeight: 320
        }

        Item {
            width: 1
            height: 14
        }
        Row {
            anchors.right: parent.right
            spacing: 8

            LaterButton {
                objectName: "updateLaterButton"
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                onActivated: root.laterActivated()
            }
            UpdatePrimaryButton {
                id: primary

                objectName: "updatePrimaryButton"
                theme: root.theme
                text: root.primaryLabel
                Accessible.description: "Update primary action"
                onActivated: root.primaryActivated()
            }
        }
    }
}
