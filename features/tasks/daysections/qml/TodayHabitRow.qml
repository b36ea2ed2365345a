import QtQuick
import Quellory.Ui.Theme

// One habit due today: its icon, its name and a check.
Item {
    id: root

    required property WindowTheme theme
    required property string habitId
    required property string title
    required property string iconText
    required property string iconFont
    required property bool checked

    signal checkRequested(string habitId)

    objectName: "habitRow_" + root.habitId
    implicitHeight: 40

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Rectangle {
            objectName: "habitCheck_" + root.habitId
            width: 20
            height: 20
            radius: 10
            anchors.verticalCenter: parent.verticalCenter
            color: root.checked ? root.theme.success : "transparent"
            border.width: root.checked ? 0 : 1.5
            border.color: root.theme.inkTertiary
            Accessible.role: Accessible.CheckBox
            Accessible.name: root.title
            Accessible.checked: root.checked

            Text {
                anchors.centerIn: parent
                visible: root.checked
                text: "\u2713"
                color: root.theme.onFill
                font.pixelSize: 12
            }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                onClicked: root.checkRequested(root.habitId)
            }
        }
        Text {
            visible: root.iconText !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: root.iconText
            textFormat: Text.PlainText
            font.family: root.iconFont
            font.pixelSize: 16
            color: root.theme.inkSecondary
        }
        Text {
            objectName: "habitTitle_" + root.habitId
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: root.theme.textFont("bodyMedium")
            color: root.theme.ink
        }
    }
}
