import QtQuick
import QtQuick.Layouts
import Quellory.Ui.Theme

// Under a provider button: while its flow waits outside this window, "Continue in your browser."
// and "Cancel"; under that, the flow's error text.
ColumnLayout {
    id: notes

    required property WindowTheme theme
    required property string prefix
    property bool showsBrowserRow: false
    property string notice: ""
    property string cancelLabel: ""
    property string error: ""

    signal cancel()

    spacing: 0

    Item {
        objectName: notes.prefix + "BrowserRow"
        Layout.fillWidth: true
        implicitHeight: browserRow.implicitHeight
        visible: notes.showsBrowserRow

        Row {
            id: browserRow

            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Text {
                objectName: notes.prefix + "BrowserNotice"
                anchors.verticalCenter: parent.verticalCenter
                visible: notes.notice.length > 0
                text: notes.notice
                textFormat: Text.PlainText
                color: notes.theme.inkSecondary
                font: notes.theme.textFont("caption")
            }
            TextLinkButton {
                objectName: notes.prefix + "CancelButton"
                theme: notes.theme
                text: notes.cancelLabel
                textRole: "labelMedium"
                onClicked: notes.cancel()
            }
        }
    }

    Text {
        objectName: notes.prefix + "Error"
        Layout.topMargin: 8
        Layout.fillWidth: true
        visible: notes.error.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: notes.error
        textFormat: Text.PlainText
        color: notes.theme.priorityHigh
        font: notes.theme.textFont("caption")
    }
}
