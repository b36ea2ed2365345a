pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The floating list of mention or note-link results: a header with the title and trigger, then the
// searching row, the result rows (one highlighted for keyboard choice) with an optional trailing
// action row, or "No results found". The caller moves `highlighted`; the list keeps that row in
// view, centred where the list is long enough.
Rectangle {
    id: root

    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: root.theme.fonts
    // [{id, name, entityType, subtitle}] in display order.
    property var results: []
    property bool searching: false
    property int highlighted: 0
    property string title: "Mention"
    property string trigger: "@"
    property real maxHeight: 280
    // Empty: no trailing action row.
    property string trailingLabel: ""
    readonly property bool hasTrailing: root.trailingLabel.length > 0
    readonly property string body: ControlsStyle.searchResultBody(root.searching, root.results.length, root.hasTrailing)
    readonly property int itemCount: root.results.length + (root.hasTrailing ? 1 : 0)
    readonly property real rowHeight: ControlsStyle.searchResultRowHeight()
    readonly property alias contentY: list.contentY

    signal selected(var result)
    signal trailingActivated()

    // Keeps the highlighted row in view after the frame (never on the first build).
    function revealHighlight() {
        revealAfterFrame.restart()
    }

    Timer {
        id: revealAfterFrame

        interval: 0
        onTriggered: {
            if (!root.visible || root.body !== "list")
                return
            const offset = ControlsStyle.searchHighlightOffset(root.highlighted, root.itemCount, list.height,
                                                               Math.max(0, list.contentHeight - list.height))
            if (offset >= 0)
                list.contentY = offset
        }
    }

    onHighlightedChanged: root.revealHighlight()
    onResultsChanged: root.revealHighlight()

    implicitWidth: 280
    width: Math.max(240, Math.min(320, implicitWidth))
    implicitHeight: Math.min(root.maxHeight, column.implicitHeight)
    height: implicitHeight
    radius: 12
    clip: true
    color: root.theme.surface
    border.width: 1
    border.color: Qt.alpha(root.theme.divider, root.theme.divider.a * 0.8)

    Column {
        id: column

        width: root.width

        Row {
            objectName: "searchListHeader"
            x: 12
            height: 32
            spacing: 6

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                font: root.fonts.labelMedium
                color: root.theme.inkSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.trigger
                textFormat: Text.PlainText
                font: root.fonts.labelMedium
                color: root.theme.inkSecondary
            }
        }

        Row {
            objectName: "searchingRow"
            visible: root.body === "searching"
            x: 12
            height: 44
            spacing: 8

            AppSpinner {
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                size: 16
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Searching…"
                textFormat: Text.PlainText
                font: root.fonts.bodyMedium
                color: root.theme.inkSecondary
            }
        }

        Text {
            objectName: "noResults"
            visible: root.body === "empty"
            x: 12
            height: 44
            verticalAlignment: Text.AlignVCenter
            text: "No results found"
            textFormat: Text.PlainText
            font: root.fonts.bodyMedium
            color: root.theme.inkSecondary
        }

        ListView {
            id: list

            objectName: "searchResultRows"
            visible: root.body === "list"
            width: root.width
            height: visible ? Math.min(root.itemCount * root.rowHeight + 6, Math.max(0, root.maxHeight - 32)) : 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.itemCount
            footer: Item { height: 6 }

            delegate: Rectangle {
                id: row

                required property int index
                readonly property bool trailing: row.index >= root.results.length
                readonly property var result: row.trailing ? null : root.results[row.index]

                objectName: row.trailing ? "searchTrailingRow" : "searchResult_" + row.index
                width: list.width
                height: root.rowHeight
                color: row.index === root.highlighted ? root.theme.selectionFill
                     : rowMouse.containsMouse ? root.theme.hoverOverlay : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: row.trailing ? root.trailingLabel : (row.result?.name ?? "")
                Accessible.selected: row.index === root.highlighted

                Column {
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        text: row.trailing ? root.trailingLabel : (row.result?.name ?? "")
                        textFormat: Text.PlainText
                        font: root.fonts.bodyMedium
                        color: root.theme.ink
                    }
                    Text {
                        width: parent.width
                        visible: text.length > 0
                        elide: Text.ElideRight
                        text: row.trailing ? "" : (row.result?.subtitle ?? "")
                        textFormat: Text.PlainText
                        font: root.fonts.bodySmall
                        color: root.theme.inkSecondary
                    }
                }
                MouseArea {
                    id: rowMouse

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: row.trailing ? root.trailingActivated() : root.selected(row.result)
                }
            }
        }
    }
}
