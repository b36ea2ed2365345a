pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A rounded card with a border: the optional title (bold) and subtitle (small, muted) 4 apart and
// 12 above the rows, then the rows with a one-line divider between each two (none around them).
// Rows are the items given to it; hidden or empty ones take no place and get no divider. A closing
// note goes into `footer`, under the rows without a divider.
CardBox {
    id: root

    property string title: ""
    property string subtitle: ""
    default property alias rows: rowColumn.data
    property alias footer: footerColumn.data
    readonly property bool hasHeading: root.title.length > 0 || root.subtitle.length > 0

    implicitHeight: content.implicitHeight + 16
    height: implicitHeight

    Column {
        id: content
        x: 16
        y: 8
        width: root.width - 32

        Column {
            width: parent.width
            visible: root.hasHeading
            spacing: 4
            topPadding: 8

            SpokenText {
                objectName: "settingsSectionTitle"
                heading: true
                width: parent.width
                visible: root.title.length > 0
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: root.theme.textFont("rowTitle", { weight: Font.Bold })
                color: root.theme.ink
            }
            SpokenText {
                objectName: "settingsSectionSubtitle"
                width: parent.width
                visible: root.subtitle.length > 0
                text: root.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: root.theme.textFont("caption")
                color: root.theme.inkSecondary
            }
            Item { width: 1; height: 8 }
        }
        Column {
            id: rowColumn
            width: parent.width
        }
        Column {
            id: footerColumn
            width: parent.width
        }
    }

    // The dividers sit on the top edge of every shown row after the first.
    Repeater {
        model: rowColumn.children.length

        delegate: Rectangle {
            id: divider
            required property int index
            // The column goes first when the page is taken down.
            // Not `??`: compiled to C++ by Qt 6.4 it mistakes objects for null and null for an object (docs/DEVELOPING.md).
            readonly property Item row: rowColumn && divider.index < rowColumn.children.length
                                        ? rowColumn.children[divider.index] : null
            readonly property bool firstShown: {
                for (let i = 0; rowColumn && i < divider.index; ++i) {
                    const earlier = rowColumn.children[i];
                    if (earlier && earlier.visible && earlier.height > 0)
                        return false;
                }
                return true;
            }

            objectName: "settingsRowDivider"
            visible: !!divider.row && divider.row.visible && divider.row.height > 0 && !divider.firstShown
            x: content.x
            y: content.y + rowColumn.y + (divider.row ? divider.row.y : 0)
            width: content.width
            height: 1
            color: root.theme.divider
        }
    }
}
