import QtQuick
import Quellory.Ui.Theme

// A group's header: upper-case title, count from 1, accent dot, and a chevron that turns a quarter
// turn when the collapsible group is collapsed.
Item {
    id: root

    required property WindowTheme theme
    required property string title
    required property int count
    required property bool collapsible
    required property bool collapsed
    required property bool dot

    signal toggled

    implicitHeight: 36
    Accessible.role: root.collapsible ? Accessible.Button : Accessible.Heading
    Accessible.name: root.collapsible ? (root.collapsed ? "Expand " : "Collapse ") + root.title + " section" : root.title

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Text {
            visible: root.collapsible
            anchors.verticalCenter: parent.verticalCenter
            text: "\u25BE"
            color: root.theme.inkTertiary
            font.pixelSize: 12
            rotation: root.collapsed ? -90 : 0
        }
        Rectangle {
            visible: root.dot
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: root.theme.accent
        }
        Text {
            objectName: "groupTitle_" + root.title
            anchors.verticalCenter: parent.verticalCenter
            text: root.title.toUpperCase()
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("sectionCaps")
        }
        Text {
            visible: root.count >= 1
            anchors.verticalCenter: parent.verticalCenter
            text: root.count
            textFormat: Text.PlainText
            color: root.theme.inkTertiary
            font: root.theme.textFont("caption")
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.collapsible
        onClicked: root.toggled()
    }
}
