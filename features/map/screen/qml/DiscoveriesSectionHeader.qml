import QtQuick
import Quellory.Ui.Theme

// The heading of a Found section: its title and count, read out with what the count means.
Item {
    id: header

    required property WindowTheme theme
    property string title
    property string count
    property string label
    property bool compact: false

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + (header.compact ? 0 : 28) + 6
    Accessible.role: Accessible.Heading
    Accessible.name: header.label

    Row {
        id: row

        y: header.compact ? 0 : 28
        spacing: 8

        Text {
            objectName: header.objectName + "Title"
            text: header.title
            textFormat: Text.PlainText
            color: header.theme.ink
            font: header.theme.textFont("sectionCaps")
        }
        Text {
            objectName: header.objectName + "Count"
            visible: header.count.length > 0
            text: header.count
            textFormat: Text.PlainText
            color: header.theme.inkTertiary
            font: header.theme.textFont("sectionCaps")
        }
    }
}
