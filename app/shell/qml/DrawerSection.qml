import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// A titled group of the navigation drawer: the title in capitals, then the rows placed inside.
Column {
    id: section

    required property string title
    required property WindowTheme theme
    default property alias rows: body.data

    Text {
        objectName: "sectionHeading_" + section.title
        width: section.width
        leftPadding: 16
        topPadding: 12
        rightPadding: 16
        bottomPadding: 4
        text: section.title.toUpperCase()
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: section.theme.textFont("sectionCaps")
        color: section.theme.inkTertiary
    }

    Column {
        id: body

        width: section.width
    }
}
