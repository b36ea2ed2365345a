import QtQuick
import QtQuick.Controls

// A screen without its own page yet: its title on an empty page.
Rectangle {
    id: placeholder

    required property var theme
    required property string title

    objectName: "placeholderPage"
    color: placeholder.theme.background

    Label {
        objectName: "pageTitle"
        anchors.centerIn: parent
        text: placeholder.title
        textFormat: Text.PlainText
        color: placeholder.theme.ink
        font.pixelSize: 28
        font.weight: Font.DemiBold
    }
}
