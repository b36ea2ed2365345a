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
    // [{id, name, entityType, subtitle, matchedAlias}] in display order, names and aliases as plain
    // text.
    property var results: []
    property bool searching: false
    property int highlighted: 0
    property string title: "Mention"
    property string trigger: "@"
    property real maxHeight: 280
    // Empty: no trailing action row (the create row: "Create note" and the query in quotes).
    property string trailingLabel: ""
    // The loading block's loader, labelled "mentions"; without one the block stays blank.
    property SkeletonLoaderModel loadingModel: null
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
            x: 18
            height: 32
            spacing: 8

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                font: root.theme.textFont("micro", { weight: Font.Bold, letterSpacing: 0.5 })
                color: root.theme.inkSecondary
            }
            Rectangle {
                objectName: "searchListTrigger"
                anchors.verticalCenter: parent.verticalCenter
                width: triggerText.implicitWidth + 8
                height: triggerText.implicitHeight + 2
                radius: 4
                color: Qt.alpha(root.theme.ink, 0.05)

                Text {
                    id: triggerText
                    objectName: "searchListTriggerText"
                    anchors.centerIn: parent
                    text: root.trigger
                    textFormat: Text.PlainText
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: root.theme.inkTertiary
                }
            }
        }

        // Three bars announced as "Loading mentions" once the loader shows them.
        SkeletonLines {
            objectName: "searchingRow"
            visible: root.body === "searching"
            width: root.width
            theme: root.theme
            model: root.loadingModel
            barWidths: [148, 116, 170]
            horizontalInset: 18
            verticalInset: 16
        }

        Text {
            objectName: "noResults"
            visible: root.body === "empty"
            width: root.width
            leftPadding: 18
            rightPadding: 18
            topPadding: 20
            bottomPadding: 20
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
            // Room after the last row (a footer component cannot be made in a bound file).
            bottomMargin: 6

            delegate: Rectangle {
                id: row

                required property int index
                readonly property bool trailing: row.index >= root.results.length
                readonly property var result: row.trailing ? null : root.results[row.index]
                readonly property var look: row.trailing ? ({}) : ControlsStyle.searchResultLook(row.result)
                readonly property bool chosen: row.index === root.highlighted

                objectName: row.trailing ? "searchTrailingRow" : "searchResult_" + row.index
                width: list.width
                height: root.rowHeight
                color: row.chosen ? (row.trailing ? Qt.alpha(root.theme.ink, 0.06) : Qt.alpha(row.look.kindColor, 0.09))
                     : rowMouse.containsMouse ? Qt.alpha(root.theme.ink, 0.03) : "transparent"
                Behavior on color {
                    ColorAnimation { duration: 200 }
                }
                Accessible.role: Accessible.Button
                Accessible.name: row.trailing ? root.trailingLabel : row.look.title
                Accessible.selectable: true
                Accessible.selected: row.chosen

                ScaledLabelBox {
                    id: mark

                    objectName: "searchRowMark"
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    side: 28
                    radius: row.trailing ? 0 : 14
                    color: row.trailing ? "transparent" : Qt.alpha(row.look.kindColor, 0.15)
                    label: row.trailing ? ControlIcons.add : row.look.initial
                    labelFont: row.trailing ? Qt.font({ family: ControlIcons.family, pixelSize: 18 })
                                            : root.theme.textFont("caption", { weight: Font.Bold })
                    labelColor: row.trailing ? root.theme.inkSecondary : root.theme.ink
                }

                Column {
                    anchors.left: mark.right
                    anchors.leftMargin: 10
                    anchors.right: badge.visible ? badge.left : parent.right
                    anchors.rightMargin: badge.visible ? 8 : 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        objectName: "searchRowTitle"
                        width: parent.width
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: row.trailing ? root.trailingLabel : row.look.title
                        textFormat: Text.PlainText
                        font: root.theme.textFont("rowTitle", { weight: row.chosen ? Font.Bold : Font.Medium })
                        color: root.theme.ink
                    }
                    Text {
                        objectName: "searchRowSubtitle"
                        width: parent.width
                        visible: text.length > 0
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: row.trailing ? "" : row.look.subtitle
                        textFormat: Text.PlainText
                        font: root.theme.textFont("micro", { weight: Font.Normal })
                        color: root.theme.inkSecondary
                    }
                }

                TintedDotChip {
                    id: badge

                    objectName: "searchRowKind"
                    visible: !row.trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    size: "badge"
                    label: row.trailing ? "" : row.look.kindLabel
                    chipColour: row.trailing ? undefined : row.look.kindColor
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
