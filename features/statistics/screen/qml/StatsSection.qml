import QtQuick
import Quellory.Ui.Theme

// One titled section of the statistics page: the title in the section style, then its content.
Column {
    id: root

    required property WindowTheme theme
    property string title
    default property alias content: holder.data

    spacing: 10

    Text {
        visible: root.title.length > 0
        text: root.title
        textFormat: Text.PlainText
        color: root.theme.inkSecondary
        font: root.theme.textFont("sectionCaps")
    }
    Item {
        id: holder

        width: root.width
        height: childrenRect.height
    }
}
