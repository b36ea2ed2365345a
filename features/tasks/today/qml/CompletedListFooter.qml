import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The end of a completed list while older tasks remain on the service: "Show older completed tasks"
// (the Inbox and Someday) or "Show older" with the loaded-of-total count (the Completed history).
// While the page loads a placeholder stands in its place; the button returns when it ends.
Item {
    id: root

    required property WindowTheme theme
    // Whether the older page is loading; "showOlder" for the count form; the loaded-of-total label.
    required property bool loading
    property string kind: ""
    property string label: ""

    signal showOlder()

    implicitHeight: 48

    Text {
        objectName: "olderLoading"
        visible: root.loading
        anchors.verticalCenter: parent.verticalCenter
        x: 20
        text: "Loading more completed tasks…"
        textFormat: Text.PlainText
        color: root.theme.inkMuted
        font: root.theme.textFont("caption")
        Accessible.name: "more completed tasks"
        opacity: root.loading ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: root.theme.reducedMotion ? 0 : 150 }
        }
    }
    Row {
        visible: !root.loading
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        spacing: 4

        Pressable {
            objectName: "showOlderButton"
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            label: olderText.text
            borderRadius: 8
            minSize: 0
            hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06)
            onActivated: root.showOlder()

            Text {
                id: olderText

                leftPadding: 8
                rightPadding: 8
                topPadding: 7
                bottomPadding: 7
                text: root.kind === "showOlder" ? "Show older" : "Show older completed tasks"
                textFormat: Text.PlainText
                color: root.theme.accent
                font: root.theme.textFont("labelLarge")
            }
        }
        Text {
            objectName: "loadedOfTotal"
            visible: root.kind === "showOlder"
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("caption")
        }
    }
}
