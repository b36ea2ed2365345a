import QtQuick
import QtQuick.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The start-up screen, until the session is known: the application's name, and a spinner under it
// once start-up has taken 400 ms (a quick start shows none). The service it talks to stands below.
Rectangle {
    id: splash

    required property WindowTheme theme
    required property string serviceUrl
    // Set 400 ms after the screen shows.
    property bool showsProgress: false

    color: splash.theme.background

    Timer {
        interval: 400
        running: true
        onTriggered: splash.showsProgress = true
    }

    Column {
        anchors.centerIn: parent
        spacing: 0

        Label {
            objectName: "appName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Quellory"
            textFormat: Text.PlainText
            color: splash.theme.ink
            font: splash.theme.textFont("displaySmall", { weight: Font.Bold })
        }

        Item {
            width: 1
            height: 24
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 20
            height: 20

            AppSpinner {
                objectName: "startupSpinner"
                visible: splash.showsProgress
                theme: splash.theme
                size: 20
                label: "Starting"
            }
        }

        Item {
            width: 1
            height: 16
        }

        Label {
            objectName: "serviceUrl"
            anchors.horizontalCenter: parent.horizontalCenter
            text: splash.serviceUrl
            textFormat: Text.PlainText
            color: splash.theme.inkTertiary
            font: splash.theme.textFont("caption")
        }
    }
}
