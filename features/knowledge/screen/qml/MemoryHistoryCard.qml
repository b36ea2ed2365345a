pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One past memory on the history's timeline: the headline and body with its More menu, the main
// source, the other sources of that day behind "More from this day", and the reflection buttons.
Rectangle {
    id: root

    required property WindowTheme theme
    required property LookingBackHistoryModel page
    required property string memoryId
    required property var memory
    property bool expanded: false

    implicitHeight: column.implicitHeight + 32
    radius: 18
    color: root.theme.surface
    border.width: 1
    border.color: root.theme.divider

    Column {
        id: column

        x: 16
        y: 16
        width: root.width - 32
        spacing: 0

        Item {
            width: column.width
            height: headline.implicitHeight

            Column {
                id: headline

                width: column.width - 40
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: root.memory.headlineSpoken

                Text {
                    objectName: "memoryHeadline"
                    width: headline.width
                    text: root.memory.headline
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.25
                    color: root.theme.ink
                    font: root.theme.textFont("titleMedium", { weight: Font.Bold, letterSpacing: -0.36 })
                }
                Text {
                    width: headline.width
                    text: root.memory.body
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.43
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("bodyMedium")
                }
            }
            HeaderIconButton {
                id: moreButton

                objectName: "memoryMore"
                anchors.right: parent.right
                theme: root.theme
                glyph: root.theme.iconText(0xE5D4)
                tooltip: root.page.label("more")
                onActivated: {
                    const at = moreButton.mapToItem(null, 0, 0)
                    root.page.openMenu(root.memoryId, at.x, at.y, moreButton.width, moreButton.height)
                }
            }
        }
        Item { width: 1; height: 14 }
        MemorySourceTile {
            objectName: "memoryHeroTile"
            width: column.width
            theme: root.theme
            tile: root.memory.hero
            prominent: true
            showDate: true
            onActivated: root.page.openSource(root.memoryId, 0)
        }
        Item { width: 1; height: 8; visible: root.memory.more.length > 0 }
        Pressable {
            id: toggle

            objectName: "memoryMoreToggle"
            visible: root.memory.more.length > 0
            theme: root.theme
            borderRadius: 8
            label: root.expanded ? root.page.label("showLess") : root.memory.moreLabel
            onActivated: root.expanded = !root.expanded
            Accessible.role: Accessible.Button
            Accessible.checkable: true
            Accessible.checked: root.expanded

            Row {
                height: Math.max(32, root.theme.rowHeight)
                spacing: 4

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: toggle.label
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("labelMedium", { weight: Font.Bold })
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.theme.iconText(0xE5CF)
                    textFormat: Text.PlainText
                    rotation: root.expanded ? 180 : 0
                    color: root.theme.inkMuted
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 16

                    Behavior on rotation {
                        NumberAnimation { duration: root.theme.reducedMotion ? 0 : 200; easing.type: Easing.InOutQuad }
                    }
                }
            }
        }
        Column {
            width: column.width
            visible: root.expanded
            spacing: 6

            Repeater {
                model: root.expanded ? root.memory.more : []

                delegate: MemorySourceTile {
                    required property var modelData
                    required property int index

                    width: column.width
                    theme: root.theme
                    tile: modelData
                    showDate: true
                    onActivated: root.page.openSource(root.memoryId, index + 1)
                }
            }
        }
        Item { width: 1; height: 10 }
        ReflectionFeedbackButtons {
            theme: root.theme
            feedback: root.memory.feedback
            helpfulLabel: root.memory.helpfulLabel
            notHelpfulLabel: root.memory.notHelpfulLabel
            onHelpful: root.page.pressHelpful(root.memoryId)
            onNotHelpful: (x, y, width, height) => root.page.pressNotHelpful(root.memoryId, x, y, width, height)
        }
    }
}
