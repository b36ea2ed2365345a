import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// "Quellory <version>" at the foot of Settings: nothing without a version; a small button that opens
// the changelog while one is held, plain text otherwise.
Item {
    id: root

    required property WindowTheme theme
    property string version: ""
    property string changelogText: ""
    readonly property bool opensChangelog: root.changelogText.length > 0

    signal changelogRequested(string changelogText)

    visible: root.version.length > 0
    implicitWidth: chip.implicitWidth
    implicitHeight: root.visible ? chip.implicitHeight + 24 : 0

    Rectangle {
        id: chip

        objectName: "versionLine"
        y: 24
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: label.implicitWidth + 16
        implicitHeight: label.implicitHeight + 8
        radius: 6
        color: root.opensChangelog && mouse.containsMouse ? root.theme.subtleTint : "transparent"
        Accessible.role: root.opensChangelog ? Accessible.Button : Accessible.StaticText
        Accessible.name: label.text

        Text {
            id: label

            anchors.centerIn: parent
            text: "Quellory " + root.version
            textFormat: Text.PlainText
            font: root.theme.textFont("caption", { weight: Font.Medium })
            color: root.opensChangelog ? root.theme.inkSecondary : root.theme.inkMuted
        }

        MouseArea {
            id: mouse

            anchors.fill: parent
            enabled: root.opensChangelog
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.changelogRequested(root.changelogText)
        }
    }
}
