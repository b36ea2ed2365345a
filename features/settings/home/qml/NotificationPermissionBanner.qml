import QtQuick
import Quellory.Settings.Home
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// The notice that the system does not let Quellory notify: a light amber panel with an icon, the
// explanation and "Enable", above a thin divider. It takes no space until a check answered no.
Column {
    id: root

    required property NotificationPermissionBannerModel model
    required property WindowTheme theme

    visible: root.model.shown
    height: visible ? implicitHeight : 0
    spacing: 12
    bottomPadding: 12

    Rectangle {
        objectName: "notificationPermissionBanner"
        width: root.width
        height: row.implicitHeight + 20
        radius: 10
        color: Qt.alpha(root.theme.warning, 0.12)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.model.text

        Row {
            id: row

            x: 12
            y: 10
            width: parent.width - 24
            spacing: 10

            SettingsIcon {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                icon: "warning_amber"
                size: 20
                color: root.theme.warning
            }
            Text {
                objectName: "notificationPermissionText"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - icon.width - enable.width - 2 * row.spacing
                text: root.model.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: root.theme.textFont("caption")
                color: root.theme.ink
            }
            Text {
                id: enable
                objectName: "notificationPermissionEnable"
                anchors.verticalCenter: parent.verticalCenter
                text: "Enable"
                textFormat: Text.PlainText
                font: root.theme.textFont("labelMedium", { weight: Font.Bold })
                color: root.theme.accent
                Accessible.role: Accessible.Button
                Accessible.name: enable.text
                Accessible.onPressAction: root.model.enable()

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.model.enable()
                }
            }
        }
    }
    Rectangle {
        width: root.width
        height: 1
        color: root.theme.divider
    }
}
