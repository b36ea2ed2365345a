pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// What the assistant is given about the user: collapsed to its header at first; expanded, the
// summary and the core facts, or the failure line.
Rectangle {
    id: root

    required property WindowTheme theme
    required property KnowledgeBaseModel page
    property string summary
    property var facts: []
    property bool failed: false
    property bool expanded: false

    signal regenerate()

    // Replaced by the loading placeholder while the summary loads, it comes back collapsed.
    onVisibleChanged: if (!root.visible) root.expanded = false

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: Qt.rgba(root.theme.primary.r, root.theme.primary.g, root.theme.primary.b, 0.3)
    border.width: 1
    border.color: Qt.rgba(root.theme.primary.r, root.theme.primary.g, root.theme.primary.b, 0.2)

    Column {
        id: column

        x: 16
        y: 12
        width: root.width - 32
        spacing: 10

        Item {
            width: column.width
            height: Math.max(40, heading.implicitHeight)

            MouseArea {
                objectName: "aiSummaryHeader"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.expanded = !root.expanded
            }
            Text {
                id: icon

                anchors.verticalCenter: parent.verticalCenter
                text: root.theme.iconText(0xEA4A)
                textFormat: Text.PlainText
                color: root.theme.primary
                font.family: root.theme.iconFontFamily
                font.pixelSize: 22
            }
            Column {
                id: heading

                anchors.left: icon.right
                anchors.leftMargin: 12
                anchors.right: regenerateButton.left
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    text: root.page.label("aiSummary")
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("rowTitle", { weight: Font.Bold })
                }
                Text {
                    width: heading.width
                    text: root.page.label("aiSummaryHint")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    opacity: 0.6
                    color: root.theme.ink
                    font: root.theme.textFont("caption")
                }
            }
            HeaderIconButton {
                id: regenerateButton

                objectName: "aiSummaryRegenerate"
                anchors.right: chevron.left
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                glyph: root.theme.iconText(0xE5D5)
                tooltip: root.page.label("regenerate")
                onActivated: root.regenerate()
            }
            Text {
                id: chevron

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.theme.iconText(root.expanded ? 0xE5CE : 0xE5CF)
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font.family: root.theme.iconFontFamily
                font.pixelSize: 22
            }
        }

        Rectangle {
            visible: root.expanded
            width: column.width
            height: 1
            color: root.theme.divider
        }

        Row {
            objectName: "aiSummaryError"
            visible: root.expanded && root.failed
            spacing: 8

            Text {
                text: root.theme.iconText(0xE000)
                textFormat: Text.PlainText
                color: root.theme.error
                font.family: root.theme.iconFontFamily
                font.pixelSize: 18
            }
            Text {
                width: column.width - 26
                text: root.page.label("summaryError")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root.theme.error
                font: root.theme.textFont("bodyMedium")
            }
        }

        Column {
            visible: root.expanded && !root.failed
            width: column.width
            spacing: 8

            Text {
                text: root.page.label("summaryHeading")
                textFormat: Text.PlainText
                color: root.theme.primary
                font: root.theme.textFont("labelLarge", { weight: Font.Bold })
            }
            Rectangle {
                width: column.width
                height: summaryText.implicitHeight + 20
                radius: 10
                color: root.theme.surface

                Text {
                    id: summaryText

                    objectName: "aiSummaryText"
                    x: 10
                    y: 10
                    width: parent.width - 20
                    text: root.summary.length > 0 ? root.summary : root.page.label("noSummary")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: root.theme.ink
                    font: root.theme.textFont("bodyMedium", { italic: root.summary.length === 0 })
                }
            }
            Text {
                visible: root.facts.length > 0
                text: root.page.label("coreFacts")
                textFormat: Text.PlainText
                color: root.theme.primary
                font: root.theme.textFont("labelLarge", { weight: Font.Bold })
            }
            Repeater {
                model: root.facts

                delegate: Row {
                    required property string modelData

                    spacing: 0

                    Text {
                        text: "• "
                        textFormat: Text.PlainText
                        color: root.theme.primary
                        font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
                    }
                    Text {
                        width: column.width - 16
                        text: parent.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: root.theme.ink
                        font: root.theme.textFont("bodyMedium")
                    }
                }
            }
        }
    }
}
