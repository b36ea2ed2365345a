import QtQuick
import Quellory.Connections
import Quellory.Ui.Theme

// A section's heading in a connections list, marked as one for screen readers, with its count
// when one is given.
Row {
    id: heading

    required property WindowTheme theme
    property string title
    property string count

    height: 28
    spacing: 6
    Accessible.role: Accessible.Heading
    Accessible.name: heading.count.length > 0 ? heading.title + ", " + heading.count : heading.title

    Text {
        objectName: heading.objectName.length > 0 ? heading.objectName + "Text" : ""
        anchors.verticalCenter: parent.verticalCenter
        text: heading.title
        textFormat: Text.PlainText
        color: heading.theme.ink
        font: heading.theme.textFont("labelLarge")
    }
    CountPill {
        objectName: heading.objectName.length > 0 ? heading.objectName + "Count" : ""
        visible: heading.count.length > 0
        anchors.verticalCenter: parent.verticalCenter
        theme: heading.theme
        text: heading.count
    }
}
