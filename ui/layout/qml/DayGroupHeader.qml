import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A day's header in a list of days: the title in bold with the short date beside it, the number of
// open tasks on the right (from 1), and an optional view below (the day's weather).
Item {
    id: root

    required property WindowTheme theme
    property string title
    property string date
    property int count: 0
    property Component below: null

    implicitHeight: 18 + titleRow.height + (belowHost.height > 0 ? 4 + belowHost.height : 0) + 8
    Accessible.role: Accessible.Heading
    Accessible.name: root.title + ", " + root.date

    Row {
        id: titleRow

        x: 20
        y: 18
        spacing: 8

        Text {
            objectName: "dayHeaderTitle"
            text: root.title
            textFormat: Text.PlainText
            font: root.theme.textFont("titleMedium", { weight: Font.Bold })
            color: root.theme.ink
        }

        Text {
            anchors.baseline: parent.children[0].baseline
            text: root.date
            textFormat: Text.PlainText
            font: root.theme.textFont("caption")
            color: root.theme.inkSecondary
        }
    }

    Text {
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: titleRow.verticalCenter
        visible: root.count >= 1
        text: root.count
        textFormat: Text.PlainText
        font: root.theme.textFont("caption")
        color: root.theme.inkTertiary
    }

    ComponentHost {
        id: belowHost

        x: 20
        y: titleRow.y + titleRow.height + 4
        component: root.below
    }
}
