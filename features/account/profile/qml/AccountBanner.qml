import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// An amber notice across the column: icon, the title in bold over the message, and one action at
// the end of the row; `busy` puts a small spinner in place of the action's label.
Rectangle {
    id: root

    required property WindowTheme theme
    property string title: ""
    property string message: ""
    property string actionLabel: ""
    property bool busy: false

    signal action()

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(body.implicitHeight, actionButton.implicitHeight) + 24
    radius: 12
    color: Qt.alpha(root.theme.warning, 0.12)
    border.width: 1
    border.color: Qt.alpha(root.theme.warning, 0.6)

    SettingsIcon {
        id: icon
        x: 12
        y: 14
        theme: root.theme
        icon: "mail_outline"
        color: root.theme.warning
    }
    Column {
        id: body
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: actionButton.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        SpokenText {
            width: body.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
            color: root.theme.ink
        }
        SpokenText {
            width: body.width
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: root.theme.textFont("caption")
            color: root.theme.inkSecondary
        }
    }
    CompactButton {
        id: actionButton
        objectName: "bannerAction"
        theme: root.theme
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        padding: 8
        // Busy, it stays enabled and keeps the keys (a disabled button would drop them to the page,
        // whose next Tab stop is the window's first); a press then does nothing.
        accessibilityLabel: root.actionLabel
        onClicked: if (!root.busy) root.action()

        Item {
            implicitWidth: Math.max(label.implicitWidth, 16)
            implicitHeight: Math.max(label.implicitHeight, 16)

            SpokenText {
                id: label
                visible: !root.busy
                text: root.actionLabel
                textFormat: Text.PlainText
                font: root.theme.textFont("bodyMedium", { weight: Font.DemiBold })
                color: root.theme.accent
            }
            AppSpinner {
                visible: root.busy
                anchors.centerIn: parent
                theme: root.theme
                size: 16
            }
        }
    }
}
