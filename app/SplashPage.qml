import QtQuick
import QtQuick.Controls

// The splash: the application's name and the service it talks to, until the session is known.
Rectangle {
    id: splash

    required property var theme
    required property string serviceUrl

    color: splash.theme.background

    Column {
        anchors.centerIn: parent
        spacing: 12

        Label {
            objectName: "appName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Quellory"
            textFormat: Text.PlainText
            color: splash.theme.ink
            font.pixelSize: 40
            font.weight: Font.DemiBold
        }

        Label {
            objectName: "serviceUrl"
            anchors.horizontalCenter: parent.horizontalCenter
            text: splash.serviceUrl
            textFormat: Text.PlainText
            color: splash.theme.inkSecondary
            font.pixelSize: 16
        }
    }
}
