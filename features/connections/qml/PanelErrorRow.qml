import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A failed list of the panel: the message and "Retry", announced when it appears.
Item {
    id: row

    required property WindowTheme theme
    property string message
    property real padding: 12

    signal retry()

    implicitHeight: Math.max(messageText.implicitHeight, 44) + 2 * row.padding
    Accessible.role: Accessible.AlertMessage
    Accessible.name: row.message

    Text {
        id: messageText

        x: 0
        width: row.width - retryButton.width - 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: row.theme.inkSecondary
        font: row.theme.textFont("bodySmall")
    }

    Pressable {
        id: retryButton

        objectName: "connectionsRetry"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        theme: row.theme
        width: Math.max(44, retryText.implicitWidth + 16)
        height: 44
        borderRadius: 8
        hoverColor: row.theme.surfaceSunken
        label: "Retry"
        onActivated: row.retry()

        Text {
            id: retryText

            width: retryButton.width
            height: retryButton.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "Retry"
            textFormat: Text.PlainText
            color: row.theme.accent
            font: row.theme.textFont("labelLarge")
        }
    }
}
