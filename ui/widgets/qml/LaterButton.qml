import QtQuick
import Quellory.Ui.Widgets

// The release-notes dialog's "Later": a text button that runs what dismissing the dialog runs.
Text {
    id: root

    required property WindowTheme theme

    signal activated

    objectName: "laterButton"
    text: "Later"
    textFormat: Text.PlainText
    padding: 8
    color: root.theme.inkSecondary
    font: root.theme.textFont("labelLarge", { weight: Font.Medium, letterSpacing: 0.1 })
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.onPressAction: root.activated()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }
}
