import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One project of the area: its colour dot, its name on at most two lines, the count of its open
// tasks and a chevron. Hovering fills the row faintly; a tap opens the project.
Pressable {
    id: root

    property string name
    property string dotColor
    property int openTasks: 0
    property string accessibleName

    signal opened

    label: root.accessibleName
    borderRadius: 8
    minSize: 0
    implicitHeight: Math.max(36, nameText.implicitHeight + 14)
    hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.03)
    onActivated: root.opened()

    // Sized by the row itself: the pressable's content box takes the size of what it holds.
    Item {
        width: root.width
        height: root.implicitHeight

        Rectangle {
            id: dot

            x: 20
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 5
            color: root.dotColor.length > 0 ? root.dotColor : root.theme.inkSecondary
        }
        Text {
            id: nameText

            anchors.left: dot.right
            anchors.leftMargin: 12
            anchors.right: badge.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.name
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: root.theme.ink
            font: root.theme.textFont("rowTitle")
        }
        Text {
            id: badge

            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: root.openTasks > 0
            width: visible ? implicitWidth : 0
            text: root.openTasks > 0 ? String(root.openTasks) : ""
            textFormat: Text.PlainText
            color: root.theme.inkTertiary
            font: root.theme.textFont("caption")
        }
        Text {
            id: chevron

            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.icon(0xE355)
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 18
            color: root.hovered ? root.theme.inkSecondary : root.theme.inkMuted

            Behavior on color {
                ColorAnimation { duration: root.theme.reducedMotion ? 0 : 150 }
            }
        }
    }
}
