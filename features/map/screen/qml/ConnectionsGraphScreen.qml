pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Connections
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The connections map: the canvas with its notices, the side panel of the selected item (or of the
// items on the map), and the loading, error and empty states. Escape steps back; Fit all frames the map.
FocusScope {
    id: root

    required property ConnectionsGraphScreenModel screen
    required property WindowTheme theme
    property bool sidebarCollapsed: false
    // Off where the page around the map shows the header.
    property bool showHeader: true

    signal searchRequested
    signal menuRequested

    focus: true
    Keys.onEscapePressed: root.screen.escape()
    // The screen's keys (Escape) answer as soon as it opens.
    Component.onCompleted: root.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    PageHeader {
        id: header

        objectName: "graphHeader"
        width: parent.width
        visible: root.showHeader
        height: root.showHeader ? implicitHeight : 0
        theme: root.theme
        title: "Connections"
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
    }

    GraphMapCanvas {
        id: canvas

        objectName: "graphCanvas"
        anchors.left: parent.left
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.right: panel.left
        visible: root.screen.state === "map"
        screen: root.screen
        ink: root.theme.ink
        secondaryInk: root.theme.inkSecondary
        surface: root.theme.surface
        background: root.theme.background
        shadow: root.theme.shadowTint
        dark: root.theme.dark
        Accessible.role: Accessible.Graphic
        Accessible.name: root.screen.accessibleName
        Accessible.description: root.screen.accessibleHint
    }

    Text {
        objectName: "graphLoading"
        anchors.centerIn: parent
        visible: root.screen.state === "loading"
        text: "Loading connections…"
        textFormat: Text.PlainText
        color: root.theme.inkTertiary
        font: root.theme.textFont("titleMedium")
    }

    Column {
        objectName: "graphError"
        anchors.centerIn: parent
        visible: root.screen.state === "error"
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, root.width - 48)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screen.errorText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        ThemedButton {
            objectName: "graphRetry"
            theme: root.theme
            kind: "outlined"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            onClicked: root.screen.retry()
        }
    }

    Column {
        objectName: "graphEmpty"
        anchors.centerIn: parent
        visible: root.screen.state === "empty" || root.screen.state === "unavailable"
        spacing: 10

        Text {
            objectName: "graphEmptyTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screen.emptyTitle
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleMedium")
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, root.width - 48)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screen.emptyText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        ThemedButton {
            objectName: "graphShowEverything"
            theme: root.theme
            kind: "filled"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.screen.emptyAction.length > 0
            height: Math.max(44, implicitHeight)
            text: root.screen.emptyAction
            onClicked: root.screen.runEmptyAction()
        }
    }

    Rectangle {
        objectName: "graphNotice"
        x: 16
        y: header.height + 16
        visible: root.screen.state === "map" && root.screen.noticeText.length > 0
        width: Math.min(360, noticeText.implicitWidth + 20)
        height: noticeText.implicitHeight + 12
        radius: 8
        color: root.theme.surface
        border.color: root.theme.border

        Text {
            id: noticeText

            x: 10
            y: 6
            width: Math.min(340, implicitWidth)
            wrapMode: Text.Wrap
            text: root.screen.noticeText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("caption")
        }
    }

    // The side panel floats at the right over the map.
    Rectangle {
        id: panel

        objectName: "graphSidePanel"
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 12
        width: Math.min(320, root.width / 2)
        radius: 12
        color: root.theme.surface
        border.color: root.theme.border

        Column {
            id: panelHead

            x: 14
            y: 12
            width: panel.width - 28
            spacing: 8

            Row {
                spacing: 8

                ThemedButton {
                    objectName: "graphBack"
                    theme: root.theme
                    kind: "outlined"
                    text: "Back"
                    onClicked: root.screen.back()
                }
                ThemedButton {
                    objectName: "graphFitAll"
                    theme: root.theme
                    kind: "outlined"
                    text: "Fit all"
                    enabled: root.screen.state === "map"
                    onClicked: root.screen.fitAll()
                }
            }
            Text {
                objectName: "graphSelectedTitle"
                width: panelHead.width
                visible: root.screen.selectedKey.length > 0
                elide: Text.ElideRight
                text: root.screen.selectedTitle
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("titleMedium")
            }
            Text {
                visible: root.screen.selectedKey.length > 0
                text: root.screen.selectedKind
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("caption")
            }
            ThemedButton {
                objectName: "graphOpenItem"
                theme: root.theme
                kind: "outlined"
                visible: root.screen.canOpenSelected
                text: "Open"
                onClicked: root.screen.openSelectedPage()
            }
            Row {
                spacing: 6

                Text {
                    objectName: "graphPanelTitle"
                    text: root.screen.panelTitle
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("caption")
                }
                Text {
                    objectName: "graphPanelCount"
                    visible: text.length > 0
                    text: root.screen.panelCount
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("caption", { weight: Font.Bold })
                }
            }
        }

        ListView {
            id: panelList

            objectName: "graphPanelList"
            anchors.top: panelHead.bottom
            anchors.topMargin: 8
            anchors.bottom: panelFooter.top
            width: panel.width
            clip: true
            model: root.screen.panelItems
            // Scrolled to its end, the list asks for the item's next page of relationships.
            onAtYEndChanged: {
                if (panelList.atYEnd && panelList.contentHeight > panelList.height && root.screen.loadMoreShown)
                    root.screen.loadMoreRelationships();
            }

            delegate: Item {
                id: row

                required property var modelData
                required property int index

                readonly property string rowType: row.modelData.type

                width: panelList.width
                height: row.rowType === "item" ? 44
                        : row.rowType === "match" ? matchHolder.height
                        : label.implicitHeight + (row.rowType === "heading" ? 20 : 12)

                Text {
                    id: label

                    objectName: row.modelData.key
                    visible: row.rowType === "heading" || row.rowType === "note"
                    x: 14
                    y: row.rowType === "heading" ? 14 : 4
                    width: row.width - 28
                    wrapMode: Text.Wrap
                    text: row.rowType === "heading" || row.rowType === "note" ? row.modelData.title : ""
                    textFormat: Text.PlainText
                    color: row.rowType === "heading" ? root.theme.inkSecondary : root.theme.inkTertiary
                    font: root.theme.textFont(row.rowType === "heading" ? "sectionCaps" : "caption")
                    Accessible.role: row.rowType === "heading" ? Accessible.Heading : Accessible.StaticText
                    Accessible.name: text
                }
                ItemDelegate {
                    id: entry

                    objectName: "graphPanelRow:" + row.modelData.key
                    visible: row.rowType === "item"
                    width: row.width
                    height: 44
                    Accessible.name: row.rowType === "item" ? row.modelData.title + ", " + row.modelData.kind : ""
                    onClicked: root.screen.openItem(row.modelData.key)

                    contentItem: Column {
                        spacing: 2

                        Text {
                            width: entry.width - 28
                            elide: Text.ElideRight
                            text: row.rowType === "item" ? row.modelData.title : ""
                            textFormat: Text.PlainText
                            color: root.theme.ink
                            font: root.theme.textFont("bodyMedium")
                        }
                        Text {
                            text: row.rowType === "item" ? row.modelData.kind : ""
                            textFormat: Text.PlainText
                            color: root.theme.inkTertiary
                            font: root.theme.textFont("caption")
                        }
                    }
                }
                Item {
                    id: matchHolder

                    x: 8
                    width: row.width - 16
                    height: childrenRect.height

                    Repeater {
                        model: row.rowType === "match" ? [row.modelData] : []

                        PossibleMatchRow {
                            width: matchHolder.width
                            theme: root.theme
                            onOpened: key => root.screen.openMatch(key)
                            onConfirmed: key => root.screen.confirmMatch(key)
                            onRejected: key => root.screen.rejectMatch(key)
                        }
                    }
                }
            }
        }

        Column {
            id: panelFooter

            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            x: 14
            width: panel.width - 28
            spacing: 6

            ThemedButton {
                objectName: "graphShowAllLoaded"
                theme: root.theme
                kind: "outlined"
                height: Math.max(44, implicitHeight)
                visible: root.screen.showMoreVisible
                text: "Show all loaded"
                onClicked: root.screen.showMore()
            }
            ThemedButton {
                objectName: "graphLoadMore"
                theme: root.theme
                height: Math.max(44, implicitHeight)
                visible: root.screen.loadMoreShown
                enabled: !root.screen.loadMoreBusy
                busy: root.screen.loadMoreBusy
                text: root.screen.loadMoreText
                onClicked: root.screen.loadMoreRelationships()
            }
        }
    }
}
