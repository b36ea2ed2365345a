pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The overlay content "GraphItemFinder": "Find an item" over the map's loaded items, searched as
// the user types; Enter or a row chooses one. The host gives `content`, whose "finder" is the
// GraphItemFinderModel.
Item {
    id: surface

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property GraphItemFinderModel finder: surface.content ? surface.content.finder as GraphItemFinderModel : null
    property real availableHeight: 600

    objectName: "graphItemFinder"
    implicitWidth: 520
    implicitHeight: Math.max(240, Math.min(560, surface.availableHeight - 64))
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    Column {
        id: head

        visible: surface.finder !== null && surface.theme !== null
        x: 20
        y: 16
        width: surface.width - 40
        spacing: 12

        Row {
            width: head.width
            spacing: 12

            Column {
                width: head.width - closeButton.width - 12
                spacing: 2

                Text {
                    objectName: "graphFinderTitle"
                    text: surface.finder ? surface.finder.title : ""
                    textFormat: Text.PlainText
                    color: surface.theme ? surface.theme.ink : "transparent"
                    font: surface.theme ? surface.theme.textFont("dialogTitle", { weight: Font.Bold }) : Qt.font({})
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "graphFinderSubtitle"
                    text: surface.finder ? surface.finder.subtitle : ""
                    textFormat: Text.PlainText
                    color: surface.theme ? surface.theme.inkSecondary : "transparent"
                    font: surface.theme ? surface.theme.textFont("caption") : Qt.font({})
                }
            }
            MapToolbarButton {
                id: closeButton

                objectName: "graphFinderClose"
                theme: surface.theme
                icon: 0xF647
                active: true
                tooltip: "Close item finder"
                onActivated: surface.finder.dismiss()
            }
        }

        SearchField {
            id: search

            objectName: "graph-node-browser-search"
            width: head.width
            focus: true
            activeFocusOnTab: true
            theme: surface.theme
            hint: "Search loaded items"
            inputName: "graphFinderSearchInput"
            onEdited: text => surface.finder.query = text
            onAccepted: surface.finder.submit()
            Component.onCompleted: search.focusField()
        }
    }

    Text {
        objectName: "graphFinderNoMatches"
        visible: surface.finder !== null && surface.finder.rows.length === 0
        x: 20
        anchors.top: head.bottom
        anchors.topMargin: 16
        text: "No matching items"
        textFormat: Text.PlainText
        color: surface.theme ? surface.theme.inkSecondary : "transparent"
        font: surface.theme ? surface.theme.textFont("bodySmall") : Qt.font({})
    }

    ListView {
        id: list

        objectName: "graphFinderList"
        x: 12
        anchors.top: head.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: surface.width - 24
        clip: true
        model: surface.finder ? surface.finder.rows : []
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { theme: surface.theme }

        delegate: MapItemListRow {
            required property var modelData

            width: list.width
            theme: surface.theme
            entry: modelData
            onActivated: surface.finder.choose(modelData.itemKey)
        }
    }
}
