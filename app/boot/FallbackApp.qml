import QtQuick
import QtQuick.Controls

// Shown in place of the application when the main boot fails; nothing else runs behind it.
ApplicationWindow {
    objectName: "fallbackApp"
    visible: true
    width: 480
    height: 320
    title: ""
    locale: Qt.locale("en_US")

    ScrollView {
        objectName: "fallbackBody"
        anchors.fill: parent
        contentWidth: availableWidth

        Label {
            objectName: "fallbackText"
            width: parent.width
            padding: 16
            wrapMode: Text.WordWrap
            text: "Quellory could not start. Please restart the app, or contact support if this keeps happening."
        }
    }
}
