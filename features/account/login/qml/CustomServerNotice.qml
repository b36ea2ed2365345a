import QtQuick
import QtQuick.Layouts
import Quellory.Account.Login
import Quellory.Ui.Theme

// The warning chip when the app talks to a service other than the built-in one; empty otherwise.
Rectangle {
    id: chip

    property CustomServerNoticeModel noticeModel: null
    required property WindowTheme theme

    visible: noticeModel !== null && noticeModel.visible
    implicitWidth: row.implicitWidth + 20
    implicitHeight: visible ? row.implicitHeight + 10 : 0
    radius: height / 2
    color: Qt.rgba(theme.warning.r, theme.warning.g, theme.warning.b, 0.14)
    Accessible.role: Accessible.StaticText
    Accessible.name: noticeModel ? noticeModel.spokenLabel : ""

    RowLayout {
        id: row

        anchors.centerIn: parent
        width: Math.min(implicitWidth, chip.parent ? chip.parent.width - 20 : implicitWidth)
        spacing: 6

        Text {
            text: "\u26A0"
            textFormat: Text.PlainText
            color: chip.theme.warning
            font.pixelSize: 12
        }
        Text {
            objectName: "customServerText"
            Layout.fillWidth: true
            text: chip.noticeModel ? chip.noticeModel.text : ""
            textFormat: Text.PlainText
            color: chip.theme.ink
            font: chip.theme.textFont("caption", { weight: Font.Bold })
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }
}
