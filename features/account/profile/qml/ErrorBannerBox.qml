import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// The failure of a dialog's request, inline under its fields.
Rectangle {
    id: root

    required property WindowTheme theme
    property string text: ""

    objectName: "inlineErrorBanner"
    implicitHeight: message.implicitHeight + 20
    radius: 8
    color: root.theme.errorContainer

    SettingsIcon {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        icon: "error_outline"
        size: 18
        color: root.theme.onErrorContainer
    }
    Text {
        id: message
        objectName: "inlineErrorText"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: root.theme.textFont("caption")
        color: root.theme.onErrorContainer
    }
}
