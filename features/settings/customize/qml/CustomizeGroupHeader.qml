import QtQuick
import Quellory.Ui.Theme

// A group's title (and trailing text), its subtitle under it; 24 above unless it is the first.
Item {
    id: root

    required property WindowTheme theme
    property string title
    property string trailing
    property string subtitle
    property bool first: false

    implicitHeight: (root.first ? 0 : 24) + column.implicitHeight + 8

    Column {
        id: column

        x: 20
        y: root.first ? 0 : 24
        width: root.width - 40
        spacing: 4

        Item {
            width: parent.width
            height: titleText.implicitHeight

            Text {
                id: titleText

                text: root.title
                textFormat: Text.PlainText
                font: root.theme.textFont("sectionCaps")
                color: root.theme.inkSecondary
            }
            Text {
                objectName: "customizeGroupTrailing"
                anchors.right: parent.right
                visible: root.trailing.length > 0
                text: root.trailing
                textFormat: Text.PlainText
                font: root.theme.textFont("caption", { weight: Font.Bold })
                color: root.theme.inkSecondary
            }
        }

        Text {
            visible: root.subtitle.length > 0
            width: parent.width
            text: root.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: root.theme.textFont("caption")
            color: root.theme.inkSecondary
        }
    }
}
