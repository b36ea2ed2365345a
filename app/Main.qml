import QtQuick
import QtQuick.Controls
import Quellory.App

// The root page of a window. A placeholder until the router's page stack takes over.
ApplicationWindow {
    id: root

    required property WindowContext windowContext

    title: "Quellory"
    width: 1200
    height: 800
    minimumWidth: 800
    minimumHeight: 560
    visible: true

    Column {
        anchors.centerIn: parent
        spacing: 12

        Label {
            objectName: "appName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 40
            font.weight: Font.DemiBold
        }

        Label {
            objectName: "serviceUrl"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.windowContext.serviceUrl
            textFormat: Text.PlainText
            font.pixelSize: 16
            opacity: 0.7
        }
    }
}
