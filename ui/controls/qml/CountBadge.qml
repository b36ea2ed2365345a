import QtQuick
import Quellory.Ui.Theme

// A count bubble over the top right corner of its child: digits below 10, "9+" from 10 on, nothing
// below 1.
Item {
    id: badge

    required property WindowTheme theme
    property int count: 0
    property color ringColor: badge.theme.surface
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder

        anchors.fill: parent
    }

    Rectangle {
        objectName: "countBubble"
        visible: badge.count >= 1
        x: badge.width + 8 - width
        y: -4
        height: 14 + 3
        width: Math.max(14, countText.implicitWidth + 8) + 3
        radius: height / 2
        color: badge.theme.strongFill
        border.width: 1.5
        border.color: badge.ringColor

        Text {
            id: countText

            anchors.centerIn: parent
            text: badge.count < 10 ? String(badge.count) : "9+"
            textFormat: Text.PlainText
            color: badge.theme.onFill
            // 8.5 px: pixel sizes are whole, so a 9-px face is scaled down.
            font: badge.theme.textFont("badgeLabel")
            scale: 8.5 / 9
        }
    }
}
