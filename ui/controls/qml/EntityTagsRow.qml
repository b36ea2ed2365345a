pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The tags row of an item: the tag glyph, then its tag chips (at most `maxChips`, then "+N") or the
// placeholder; a tap asks for the item's tag picker at the row.
Item {
    id: root

    required property WindowTheme theme
    // [{name, color}], color "#RRGGBB" or empty.
    property var tags: []
    readonly property list<string> tagNames: root.tags.map(tag => tag.name)
    property int maxChips: 6
    property string placeholder: "Add tags"
    property real padding: 8
    readonly property bool hovered: area.containsMouse

    signal openTagPicker(rect anchor)

    objectName: "entityTagsRow"
    implicitWidth: 240
    implicitHeight: line.implicitHeight + 2 * padding
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: tooltipText()
    Accessible.onPressAction: root.requestPicker()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            root.requestPicker()
            event.accepted = true
        }
    }

    function tooltipText(): string {
        return root.tags.length === 0 ? "Add tags" : "Tags: " + root.tagNames.join(", ")
    }

    function requestPicker(): void {
        const origin = root.mapToItem(null, 0, 0)
        root.openTagPicker(Qt.rect(origin.x, origin.y, root.width, root.height))
    }

    FocusRing {
        theme: root.theme
        shown: root.activeFocus
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.hovered ? Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.03) : "transparent"
    }

    Row {
        id: line

        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 12

        Text {
            text: ControlIcons.tag
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 18
            color: root.theme.inkMuted
        }

        Text {
            visible: root.tags.length === 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.placeholder
            textFormat: Text.PlainText
            font: root.theme.textFont("rowTitle")
            color: root.theme.inkMuted
        }

        TagChipRow {
            width: line.width - 30
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            tags: root.tags
            maxCount: root.maxChips
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.requestPicker()
    }

    ToolTip.visible: root.hovered
    ToolTip.text: root.tooltipText()
}
