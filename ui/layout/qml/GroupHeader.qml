import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A day group's header: the title and an optional subtitle on one baseline, the count from 1 at
// the end, and an optional view under the row. It shows selected while a dragged task hovers over
// a header that takes drops.
Item {
    id: root

    required property WindowTheme theme
    property string title
    property string subtitle
    property int count: -1
    property Component bottomView: null
    property bool dropDestination: false

    signal taskDropped(var drop)

    implicitHeight: 18 + titleText.height + bottomHost.height + 8
    Accessible.role: Accessible.Heading
    Accessible.name: root.title

    SelectableTile {
        anchors.fill: parent
        theme: root.theme
        radius: 8
        selected: root.dropDestination && drop.containsDrag
        visible: selected
    }

    Text {
        id: titleText

        objectName: "groupTitle"
        x: 20
        y: 18
        width: Math.min(implicitWidth, root.width - 40 - countText.width)
        elide: Text.ElideRight
        text: root.title
        textFormat: Text.PlainText
        color: root.theme.ink
        font: root.theme.textFont("dialogTitle")
    }
    Text {
        objectName: "groupSubtitle"
        visible: root.subtitle.length > 0
        x: titleText.x + titleText.width + 8
        // On the title's baseline.
        y: titleText.y + titleText.baselineOffset - baselineOffset
        width: Math.max(0, root.width - 20 - x - countText.width - 8)
        elide: Text.ElideRight
        text: root.subtitle
        textFormat: Text.PlainText
        lineHeight: 1.2
        color: root.theme.inkTertiary
        font: root.theme.textFont("panelTitle", { weight: Font.Medium, letterSpacing: 0 })
    }
    Text {
        id: countText

        objectName: "groupCount"
        visible: root.count >= 1
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: titleText.y + titleText.baselineOffset - baselineOffset
        text: root.count >= 1 ? root.count : ""
        textFormat: Text.PlainText
        color: root.theme.inkTertiary
        font: root.theme.textFont("caption", { weight: Font.Bold })
    }
    ComponentHost {
        id: bottomHost

        x: 20
        y: titleText.y + titleText.height
        width: Math.max(0, root.width - 40)
        height: implicitHeight
        fill: true
        component: root.bottomView
    }

    DropArea {
        id: drop

        anchors.fill: parent
        enabled: root.dropDestination
        keys: ["quellory/task"]
        onDropped: event => root.taskDropped(event)
    }
}
