import QtQuick
import Quellory.Ui.Controls

// One tab of the composer's Task/Note switch: icon and label over an underline that shows while
// the tab is selected.
Pressable {
    id: tab

    property string text
    // The glyph's text in the icon font.
    property string icon
    property bool selected: false

    label: tab.text
    borderRadius: 4
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    Accessible.checkable: true
    Accessible.checked: tab.selected

    Column {
        id: column

        spacing: 3

        Row {
            spacing: 5

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: tab.icon
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 15
                color: tab.selected ? tab.theme.ink : tab.theme.inkTertiary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: tab.text
                textFormat: Text.PlainText
                font: tab.theme.textFont("caption", { weight: tab.selected ? Font.Bold : Font.Normal })
                color: tab.selected ? tab.theme.ink : tab.theme.inkTertiary
            }
        }
        Rectangle {
            width: parent.width
            height: 1.5
            color: tab.theme.ink
            opacity: tab.selected ? 1 : 0

            Behavior on opacity {
                NumberAnimation { duration: 150 }
            }
        }
    }
}
