pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Knowledge
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The Looking Back history: Back and (while anything is listed) "Clear all" in the header; the
// loading rows, the failure with Retry, the empty state, or the timeline of past memories grouped
// by month, which loads its next page when scrolled near its end.
PageScaffold {
    id: root

    scrollView: list

    required property LookingBackHistoryModel page
    property bool sidebarCollapsed: false

    signal searchRequested
    signal menuRequested

    readonly property real contentWidth: Math.min(720, root.width - 24)

    PageHeader {
        id: header

        objectName: "lookingBackHeader"
        width: parent.width
        theme: root.theme
        title: root.page.label("title")
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
        actions: Component {
            Row {
                spacing: 4

                KnowledgeButton {
                    objectName: "lookingBackBack"
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    variant: "text"
                    tint: root.theme.inkSecondary
                    glyph: 0xF572
                    text: root.page.label("back")
                    onActivated: root.page.back()
                }
                KnowledgeButton {
                    objectName: "lookingBackClearAll"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.page.clearAllShown
                    theme: root.theme
                    variant: "text"
                    tint: root.theme.error
                    text: root.page.label("clearAll")
                    onActivated: root.page.clearAll()
                }
            }
        }
    }

    KnowledgeSkeleton {
        objectName: "lookingBackLoading"
        anchors.top: header.bottom
        x: (root.width - root.contentWidth) / 2
        width: root.contentWidth
        visible: root.page.state === "loading"
        theme: root.theme
        label: root.page.label("loading")
    }
    KnowledgeStateMessage {
        objectName: "lookingBackError"
        anchors.top: header.bottom
        x: (root.width - root.contentWidth) / 2
        width: root.contentWidth
        visible: root.page.state === "error"
        theme: root.theme
        glyph: 0xE889
        title: root.page.label("errorTitle")
        message: root.page.label("errorMessage")
        actionLabel: root.page.label("retry")
        actionName: "lookingBackRetry"
        onAction: root.page.refresh()
    }
    KnowledgeStateMessage {
        objectName: "lookingBackEmpty"
        anchors.top: header.bottom
        x: (root.width - root.contentWidth) / 2
        width: root.contentWidth
        visible: root.page.state === "empty"
        theme: root.theme
        glyph: 0xE889
        title: root.page.label("emptyTitle")
        message: root.page.label("emptyMessage")
    }

    ListView {
        id: list

        objectName: "lookingBackTimeline"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        x: (root.width - root.contentWidth) / 2
        width: root.contentWidth
        visible: root.page.state === "data"
        clip: true
        model: root.page.entries
        onDragEnded: if (list.contentY < list.originY - 64) root.page.refresh()
        onContentYChanged: {
            if (list.contentY + list.height >= list.contentHeight + list.originY - 400)
                root.page.nearEnd()
        }

        // The title above the first row and the next page's spinner after the last sit in the
        // list's margins, made below: the list cannot make a header or footer of this file's.
        topMargin: titleBlock.height
        bottomMargin: moreLoading.height

        delegate: Item {
            id: entry

            required property string key
            required property var values
            readonly property bool month: entry.values.kind === "month"

            width: list.width
            height: entry.month ? monthHeader.implicitHeight : row.implicitHeight

            Text {
                id: monthHeader

                objectName: "memoryMonthHeader"
                visible: entry.month
                x: 12 + 46
                topPadding: entry.values.first ? 0 : 12
                bottomPadding: 8
                text: entry.values.header ?? ""
                textFormat: Text.PlainText
                color: root.theme.inkMuted
                font: root.theme.textFont("sectionCaps", { weight: Font.Bold, letterSpacing: 1.76 })
            }

            Item {
                id: row

                visible: !entry.month
                x: 12
                width: entry.width - 24
                implicitHeight: entry.month ? 0 : titleLine.implicitHeight + 8 + card.implicitHeight + (entry.values.last ? 0 : 20)

                Rectangle {
                    x: 34 / 2 - 0.75
                    width: 1.5
                    height: entry.values.last ? titleLine.implicitHeight / 2 : row.height
                    color: root.theme.divider
                }
                Rectangle {
                    x: 34 / 2 - 4
                    y: titleLine.implicitHeight / 2 - 4
                    width: 8
                    height: 8
                    radius: 4
                    color: root.theme.inkMuted
                }
                Row {
                    id: titleLine

                    x: 46
                    width: row.width - 46
                    spacing: 8
                    Accessible.role: Accessible.StaticText
                    Accessible.name: entry.month ? "" : entry.values.titleSpoken

                    Text {
                        text: entry.month ? "" : entry.values.tier
                        textFormat: Text.PlainText
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("sectionCaps", { weight: Font.Bold, letterSpacing: 1.76 })
                    }
                    Text {
                        text: entry.month ? "" : entry.values.date
                        textFormat: Text.PlainText
                        color: root.theme.inkMuted
                        font: root.theme.textFont("caption")
                    }
                }
                MemoryHistoryCard {
                    id: card

                    objectName: "memoryCard_" + entry.key
                    visible: !entry.month
                    x: 46
                    y: titleLine.implicitHeight + 8
                    width: row.width - 46
                    theme: root.theme
                    page: root.page
                    memoryId: entry.key
                    memory: entry.month ? ({ headline: "", body: "", headlineSpoken: "", hero: {}, more: [], moreLabel: "", feedback: "", helpfulLabel: "", notHelpfulLabel: "" }) : entry.values
                }
            }
        }
    }

    // The page's title and what it holds, scrolling with the timeline above its first row.
    Column {
        id: titleBlock

        parent: list.contentItem
        y: list.originY - titleBlock.height
        width: list.width
        bottomPadding: 12

        Text {
            objectName: "lookingBackTitle"
            x: 12
            text: root.page.label("title")
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("headlineSmall")
        }
        Text {
            objectName: "lookingBackSubtitle"
            x: 12
            text: root.page.label("subtitle")
            textFormat: Text.PlainText
            color: root.theme.inkTertiary
            font: root.theme.textFont("bodyMedium")
        }
    }

    // While the next page loads, a spinner after the last row.
    Item {
        id: moreLoading

        parent: list.contentItem
        y: list.originY + list.contentHeight
        width: list.width
        height: 80

        BusyIndicator {
            objectName: "lookingBackLoadingMore"
            anchors.centerIn: parent
            width: 20
            height: 20
            running: root.page.loadingMore
            visible: root.page.loadingMore
        }
    }
}
