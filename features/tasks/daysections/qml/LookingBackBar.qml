import QtQuick
import Quellory.Ui.Theme

// Today's Looking Back memory in one bar: the label and the memory's headline. Nothing without one.
Item {
    id: root

    required property var sections
    required property WindowTheme theme

    signal opened

    objectName: "lookingBackBar"
    visible: root.sections.memoryShown
    implicitHeight: visible ? 56 : 0

    Rectangle {
        x: 20
        y: 6
        width: root.width - 40
        height: 44
        radius: 10
        color: root.theme.surfaceRaised
        border.color: root.theme.border

        Column {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                text: "LOOKING BACK"
                font: root.theme.textFont("sectionCaps")
                color: root.theme.inkTertiary
            }
            Text {
                objectName: "lookingBackHeadline"
                width: parent.width
                text: root.sections.memoryHeadline
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: root.theme.textFont("rowTitle")
                color: root.theme.ink
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.opened()
        }
    }
}
