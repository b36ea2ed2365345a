pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The Connections page: "Found" and "Map" behind one switch (beside the title on wide windows, on
// its own row under the header on narrow ones). Without discoveries only the map shows. The map
// starts from the map start's choice, and leaving the map shows the start again.
FocusScope {
    id: connectionsGraphPage

    // Once the shown view is laid out, the keys go to it.
    Timer {
        id: focusLater
        interval: 0
        onTriggered: connectionsGraphPage.focusShownView()
    }

    required property WindowTheme theme
    required property ConnectionsPageModel pageModel
    property bool sidebarCollapsed: false
    readonly property bool narrow: connectionsGraphPage.width < 600

    signal searchRequested
    signal menuRequested
    // The Map view takes the keys: the map when it is open, else its start.
    signal mapFocusRequested

    // The shown view takes the keys when the page opens and whenever the view changes: the switch
    // on Found, the map or its start on Map.
    readonly property string shownView: connectionsGraphPage.pageModel.view
                                        + (connectionsGraphPage.pageModel.mapOpen ? ":open" : "")
    function focusShownView() {
        if (connectionsGraphPage.pageModel.view === "found")
            (connectionsGraphPage.narrow ? rowSwitch : wideSwitch).forceActiveFocus(Qt.OtherFocusReason)
        else
            connectionsGraphPage.mapFocusRequested()
    }
    onShownViewChanged: focusLater.restart()
    Component.onCompleted: focusLater.restart()
    // Back on top after another connections page, the map made afresh takes the keys again.
    readonly property int mapBuild: connectionsGraphPage.pageModel.mapBuild
    onMapBuildChanged: {
        if (connectionsGraphPage.pageModel.view === "map")
            focusLater.restart()
    }


    Rectangle {
        anchors.fill: parent
        color: connectionsGraphPage.theme.background
    }

    // Opened over another page, the header has Back (to "/home" when nothing is below).
    Item {
        id: header

        width: parent.width
        height: connectionsGraphPage.pageModel.canGoBack ? backHeader.height : titleHeader.height

        PageHeader {
            id: titleHeader

            objectName: "connectionsHeader"
            visible: !connectionsGraphPage.pageModel.canGoBack
            width: parent.width
            theme: connectionsGraphPage.theme
            title: "Connections"
            showSearch: true
            sidebarCollapsed: connectionsGraphPage.sidebarCollapsed
            onSearchRequested: connectionsGraphPage.searchRequested()
            onMenuRequested: connectionsGraphPage.menuRequested()
        }
        ScreenHeader {
            id: backHeader

            objectName: "connectionsBackHeader"
            visible: connectionsGraphPage.pageModel.canGoBack
            width: parent.width
            theme: connectionsGraphPage.theme
            title: "Connections"
            backFallback: "/home"
            sidebarCollapsed: connectionsGraphPage.sidebarCollapsed
            onBackRequested: connectionsGraphPage.pageModel.back()
        }
    }

    // Beside the title on wide windows.
    SegmentedControl {
        id: wideSwitch

        objectName: "connectionsViewSwitch"
        theme: connectionsGraphPage.theme
        label: "Connections view"
        segmentPrefix: "connectionsView_"
        options: [{ value: "found", label: "Found" }, { value: "map", label: "Map" }]
        value: connectionsGraphPage.pageModel.view
        onChosen: next => connectionsGraphPage.pageModel.setView(next)
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: 24
        width: 176
        visible: (connectionsGraphPage.pageModel.switchShown) && !connectionsGraphPage.narrow
    }

    Item {
        id: switchRow

        readonly property bool shown: (connectionsGraphPage.pageModel.switchShown) && connectionsGraphPage.narrow

        anchors.top: header.bottom
        width: parent.width
        height: switchRow.shown ? rowSwitch.height + 12 : 0
        visible: switchRow.shown

        SegmentedControl {
            id: rowSwitch
            theme: connectionsGraphPage.theme
            label: "Connections view"
            segmentPrefix: "connectionsView_"
            options: [{ value: "found", label: "Found" }, { value: "map", label: "Map" }]
            value: connectionsGraphPage.pageModel.view
            onChosen: next => connectionsGraphPage.pageModel.setView(next)

            objectName: "connectionsViewSwitch"
            x: 20
            width: switchRow.width - 40
        }
    }

    FoundConnectionsView {
        anchors.top: switchRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: connectionsGraphPage.pageModel.view === "found"
        model: connectionsGraphPage.pageModel.found
        theme: connectionsGraphPage.theme
    }

    // The Map view: until an item is chosen, where to start; then the map. While a newer
    // connections page covers this one it is an empty box, and it is made afresh when this page is
    // on top again.
    Repeater {
        id: mapView

        model: connectionsGraphPage.pageModel.covered ? [] : [connectionsGraphPage.pageModel.mapBuild]

        delegate: FocusScope {
            id: mapViewBuild

            x: 0
            y: switchRow.y + switchRow.height
            width: connectionsGraphPage.width
            height: connectionsGraphPage.height - mapViewBuild.y
            visible: connectionsGraphPage.pageModel.view === "map"
            focus: mapViewBuild.visible

            Connections {
                target: connectionsGraphPage

                function onMapFocusRequested() {
                    if (connectionsGraphPage.pageModel.mapOpen)
                        graphScreen.forceActiveFocus(Qt.OtherFocusReason)
                    else
                        mapStart.takeFocus()
                }
            }

            MapStartPicker {
                id: mapStart

                anchors.fill: parent
                visible: !connectionsGraphPage.pageModel.mapOpen
                model: connectionsGraphPage.pageModel.mapStart
                theme: connectionsGraphPage.theme
            }

            ConnectionsGraphScreen {
                id: graphScreen

                anchors.fill: parent
                visible: connectionsGraphPage.pageModel.mapOpen
                focus: visible
                screen: connectionsGraphPage.pageModel.map
                theme: connectionsGraphPage.theme
                showHeader: false
            }
        }
    }
}
