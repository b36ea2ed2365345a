import QtQuick
import Quellory.Ui.Theme

// A text button of the account dialogs: its label in `color` (the secondary ink by default),
// dimmed while disabled; the whole label is the tap target.
Text {
    id: root

    required property WindowTheme theme
    property color tint: root.theme.inkSecondary

    signal clicked()

    leftPadding: 8
    rightPadding: 8
    topPadding: 8
    bottomPadding: 8
    textFormat: Text.PlainText
    elide: Text.ElideRight
    font: root.theme.textFont("bodyMedium", { weight: Font.DemiBold })
    color: root.tint
    opacity: root.enabled ? (press.containsMouse ? 0.8 : 1) : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: root.text

    MouseArea {
        id: press
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
