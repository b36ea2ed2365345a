import QtQuick
import QtQuick.Controls
import Quellory.Ui.Theme

// A screen without its own page yet: its title on an empty page.
Rectangle {
    id: placeholder

    required property WindowTheme theme
    required property string title

    objectName: "placeholderPage"
    color: placeholder.theme.background

    Label {
        objectName: "pageTitle"
        anchors.centerIn: parent
        text: placeholder.title
        textFormat: Text.PlainText
        color: placeholder.theme.ink
        font: placeholder.theme.textFont("headlineMedium")
    }
}
