import QtQuick
import QtQuick.Controls
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// One connected account: its e-mail, the "Needs reconnect" or "Read-only" badge, Reconnect when
// Google no longer accepts its grant, and Disconnect.
Item {
    id: root

    required property WindowTheme theme
    required property var account

    signal reconnect()
    signal disconnect()

    implicitHeight: 40

    Row {
        anchors.left: parent.left
        anchors.right: buttons.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        SettingsIcon { theme: root.theme; icon: "person"; size: 20 }
        Text {
            objectName: "googleAccountEmail"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - 28 - badge.width - 8)
            text: root.account.email
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: root.theme.textFont("bodyMedium")
            color: root.theme.ink
        }
        Rectangle {
            id: badge
            objectName: "accountBadge"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.account.needsReauth || root.account.readOnly
            width: visible ? badgeText.implicitWidth + 12 : 0
            height: 20
            radius: 10
            color: root.account.needsReauth ? root.theme.errorContainer : root.theme.surfaceSunken
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: root.account.needsReauth ? "Needs reconnect" : "Read-only"
                textFormat: Text.PlainText
                font: root.theme.textFont("labelSmall")
                color: root.account.needsReauth ? root.theme.error : root.theme.inkSecondary
            }
            HoverHandler { id: badgeHover }
            ToolTip.visible: badgeHover.hovered
            ToolTip.delay: 500
            ToolTip.text: root.account.needsReauth
                          ? "Google rejected this account's refresh token (revoked, password changed, or expired). Click Reconnect to sign in again, the calendar and its visibility settings will be restored."
                          : "This account has read-only access. Events can be viewed but not modified. To change this, disconnect and reconnect with full access."
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        AccountTextButton {
            objectName: "reconnectButton"
            visible: root.account.needsReauth
            theme: root.theme
            label: "Reconnect"
            tint: root.theme.error
            onClicked: root.reconnect()
        }
        AccountTextButton {
            objectName: "disconnectButton"
            theme: root.theme
            label: "Disconnect"
            tint: root.theme.inkSecondary
            onClicked: root.disconnect()
        }
    }
}
