import QtQuick
import Quellory.Ui.Theme

// The change source of a version as the shared badge: "AI" and "User" in their own colours,
// "System" in the muted ink.
Rectangle {
    id: badge

    required property WindowTheme theme
    required property string text
    // None: the badge has no colour of its own.
    property var tone: undefined
    readonly property color inkColor: badge.tone !== undefined && badge.tone !== null ? badge.tone : badge.theme.inkSecondary

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 4
    color: Qt.rgba(badge.inkColor.r, badge.inkColor.g, badge.inkColor.b, 0.14)

    Text {
        id: label

        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        color: badge.inkColor
        font: badge.theme.textFont("labelSmall", { weight: Font.Medium })
    }
}
