import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// What a swiped row reveals: the action's colour with its icon and label in white, aligned to the
// side it comes from, growing to 1.2 while the swipe has gone far enough to act.
Rectangle {
    id: root

    required property WindowTheme theme
    // The action's design code point, label and colour.
    property int icon: 0
    property string label
    property bool armed: false
    // Qt.AlignLeft (revealed by a swipe to the right) or Qt.AlignRight.
    property int alignment: Qt.AlignLeft

    Column {
        id: column

        objectName: "swipeActionColumn"
        anchors.verticalCenter: parent.verticalCenter
        x: root.alignment & Qt.AlignRight ? root.width - 24 - width
         : root.alignment & Qt.AlignHCenter ? (root.width - width) / 2 : 24
        spacing: 4
        scale: root.armed ? 1.2 : 1.0

        Behavior on scale {
            NumberAnimation { duration: 100 }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ControlIcons.icon(root.icon)
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 24
            color: root.theme.onFill
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            textFormat: Text.PlainText
            color: root.theme.onFill
            font: root.theme.textFont("labelMedium")
        }
    }
}
