import QtQuick
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The Connections page at "/graph": "Found" and "Map" behind one switch (in the header on wide
// windows, on its own row under it on narrow ones). Without discoveries only the map shows.
FocusScope {
    id: connectionsGraphPage

    required property WindowTheme theme
    required property PageHost host
    readonly property ConnectionsPageModel pageModel: connectionsGraphPage.host.createModel(connectionsGraphPage) as ConnectionsPageModel
    readonly property bool narrow: connectionsGraphPage.width < 600
    // The map is built the first time it shows and then kept.
    property bool mapShown: false

    objectName: "connectionsGraphPage"

    component ViewSwitch: SegmentedControl {
        theme: connectionsGraphPage.theme
        label: "Connections view"
        segmentPrefix: "connectionsView_"
        options: [{ value: "found", label: "Found" }, { value: "map", label: "Map" }]
        value: connectionsGraphPage.pageModel?.view ?? "found"
        onChosen: next => connectionsGraphPage.pageModel.setView(next)
    }

    Binding {
        connectionsGraphPage.mapShown: true
        when: connectionsGraphPage.pageModel?.view === "map"
        restoreMode: Binding.RestoreNone
    }

    Rectangle {
        anchors.fill: parent
        color: connectionsGraphPage.theme.background
    }

    PageHeader {
        id: header

        objectName: "connectionsHeader"
        width: parent.width
        theme: connectionsGraphPage.theme
        title: "Connections"
        showSearch: true
        sidebarCollapsed: connectionsGraphPage.host.shell?.sidebarCollapsed ?? false
        actions: (connectionsGraphPage.pageModel?.switchShown ?? false) && !connectionsGraphPage.narrow ? wideSwitch : null
        onSearchRequested: connectionsGraphPage.host.shell?.showQuickFind()
        onMenuRequested: connectionsGraphPage.host.shell?.openDrawer()
    }

    Component {
        id: wideSwitch

        ViewSwitch {
            objectName: "connectionsViewSwitch"
            width: 176
            visible: (connectionsGraphPage.pageModel?.switchShown ?? false) && !connectionsGraphPage.narrow
        }
    }

    Item {
        id: switchRow

        readonly property bool shown: (connectionsGraphPage.pageModel?.switchShown ?? false) && connectionsGraphPage.narrow

        anchors.top: header.bottom
        width: parent.width
        height: switchRow.shown ? rowSwitch.height + 12 : 0
        visible: switchRow.shown

        ViewSwitch {
            id: rowSwitch

            objectName: "connectionsViewSwitch"
            x: 20
            width: switchRow.width - 40
        }
    }

    Loader {
        objectName: "foundLoader"
        anchors.top: switchRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: connectionsGraphPage.pageModel?.foundShown ?? false
        visible: connectionsGraphPage.pageModel?.view === "found"

        sourceComponent: FoundConnectionsView {
            model: connectionsGraphPage.pageModel.found
            theme: connectionsGraphPage.theme
        }
    }

    Loader {
        objectName: "mapLoader"
        anchors.top: switchRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: connectionsGraphPage.mapShown
        visible: connectionsGraphPage.pageModel?.view === "map"
        focus: visible

        sourceComponent: ConnectionsGraphScreen {
            screen: connectionsGraphPage.pageModel.map
            theme: connectionsGraphPage.theme
            showHeader: false
        }
    }
}
