import QtQuick
import QtQuick.Controls
import Quellory.Ui.Theme

// The splash: the application's name and the service it talks to, until the session is known.
Rectangle {
    id: splash

    required property WindowTheme theme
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
            font: splash.theme.textFont("displaySmall", { weight: Font.DemiBold })
        }

        Label {
            objectName: "serviceUrl"
            anchors.horizontalCenter: parent.horizontalCenter
            text: splash.serviceUrl
            textFormat: Text.PlainText
            color: splash.theme.inkSecondary
            font: splash.theme.textFont("bodyLarge")
        }
    }
}
