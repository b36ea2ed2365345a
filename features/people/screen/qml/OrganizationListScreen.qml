pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.People
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The organisations page: the header with its count, the search toggle and the sort menu; the
// search field while open; "Add organization"; then the loading rows, the failure with Retry, the
// empty state, or the organisations (flat, or as a tree whose rows take dropped organisations).
PageScaffold {
    id: root

    scrollView: flick

    required property OrganizationListModel screen
    property bool sidebarCollapsed: false
    // The organisation being dragged in the tree; empty when none.
    property string dragged: ""

    signal searchRequested
    signal menuRequested

    component HeaderButton: Pressable {
        id: button

        property string glyph
        property bool toggled: false

        theme: root.theme
        width: 44
        height: 44
        borderRadius: 10
        hoverColor: root.theme.surfaceSunken
        tooltip: button.label
        Accessible.checkable: true
        Accessible.checked: button.toggled

        Rectangle {
            width: 44
            height: 44
            radius: 10
            visible: button.toggled
            color: root.theme.surface
            border.width: 1
            border.color: root.theme.border
        }
        Text {
            width: 44
            height: 44
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: button.glyph
            textFormat: Text.PlainText
            color: button.toggled ? root.theme.ink : root.theme.inkSecondary
            font.family: root.theme.iconFontFamily
            font.pixelSize: 20
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    PageHeader {
        id: header

        objectName: "organizationsHeader"
        width: parent.width
        theme: root.theme
        title: "Organizations"
        subtitle: root.screen.state === "list" || root.screen.state === "empty" ? root.screen.subtitle : ""
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
        actions: root.screen.state === "list" ? headerActions : null
    }

    Flickable {
        id: flick

        anchors.fill: parent
        anchors.topMargin: header.height
        contentHeight: page.height + 80
        clip: true
        interactive: root.dragged.length === 0
        onVerticalOvershootChanged: if (flick.verticalOvershoot < -72 && !flick.refreshing) {
            flick.refreshing = true
            root.screen.refresh()
        }
        onMovementEnded: flick.refreshing = false
        property bool refreshing: false

        Column {
            id: page

            x: Math.max(0, (root.width - width) / 2)
            width: Math.min(720, root.width)

            Component {
                id: headerActions

                Row {
                    spacing: 4

                    HeaderButton {
                        objectName: "organizationsSearchToggle"
                        glyph: root.screen.glyph(root.screen.searchOpen ? "search_off" : "search")
                        toggled: root.screen.searchOpen
                        label: root.screen.searchOpen ? "Hide search" : "Search organizations"
                        onActivated: {
                            root.screen.toggleSearch()
                            if (root.screen.searchOpen)
                                searchFocus.restart()
                        }
                    }
                    HeaderButton {
                        id: sortButton

                        objectName: "organizationsSortButton"
                        glyph: root.screen.glyph("sort")
                        label: "Sort organizations"
                        onActivated: {
                            const at = sortButton.mapToItem(null, 0, 0)
                            root.screen.openSortMenu(at.x, at.y, sortButton.width, sortButton.height)
                        }
                    }
                }
            }

            Timer {
                id: searchFocus

                interval: 200
                onTriggered: if (search.visible) search.forceActiveFocus()
            }

            Item {
                visible: root.screen.searchOpen && root.screen.state === "list"
                width: page.width
                height: visible ? search.height + 12 : 0

                TextField {
                    id: search

                    objectName: "organizationsSearchField"
                    x: 20
                    width: page.width - 40
                    placeholderText: "Search organizations…"
                    text: root.screen.query
                    leftPadding: 36
                    rightPadding: 36
                    palette.base: root.theme.surfaceSunken
                    palette.text: root.theme.ink
                    palette.placeholderText: root.theme.inkTertiary
                    onTextEdited: root.screen.query = search.text
                    Keys.onEscapePressed: root.screen.toggleSearch()

                    Text {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.screen.glyph("search")
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 18
                    }
                    Pressable {
                        objectName: "organizationsSearchClear"
                        theme: root.theme
                        visible: search.text.length > 0
                        x: search.width - width - 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        borderRadius: 12
                        label: "Clear"
                        tooltip: "Clear"
                        onActivated: root.screen.query = ""

                        Text {
                            width: 24
                            height: 24
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: root.screen.glyph("close")
                            textFormat: Text.PlainText
                            color: root.theme.inkSecondary
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 16
                        }
                    }
                }
            }

            AddRow {
                objectName: "organizationsAdd"
                visible: root.screen.state === "list" || root.screen.state === "empty"
                width: page.width
                theme: root.theme
                text: "Add organization"
                onActivated: root.screen.addOrganization()
            }

            Column {
                objectName: "organizationsLoading"
                visible: root.screen.state === "loading"
                width: page.width
                Accessible.name: "Loading organizations"

                Repeater {
                    model: root.screen.state === "loading" ? 5 : 0

                    Item {
                        width: page.width
                        height: 64

                        Rectangle {
                            x: 20
                            y: 12
                            width: 40
                            height: 40
                            radius: 10
                            color: root.theme.surfaceSunken
                        }
                        Rectangle {
                            x: 74
                            y: 18
                            width: 180
                            height: 12
                            radius: 4
                            color: root.theme.surfaceSunken
                        }
                        Rectangle {
                            x: 74
                            y: 36
                            width: 110
                            height: 10
                            radius: 4
                            color: root.theme.surfaceSunken
                        }
                    }
                }
            }

            ErrorStateView {
                objectName: "organizationsError"
                visible: root.screen.state === "error"
                width: page.width
                height: visible ? 320 : 0
                model: root.screen.errorState
                theme: root.theme
            }

            Column {
                objectName: "organizationsEmpty"
                visible: root.screen.state === "empty"
                width: page.width
                topPadding: 48
                spacing: 8

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.screen.glyph("business")
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 48
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "No organizations yet"
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("titleMedium")
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "Add the companies and teams you work with."
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("bodyMedium")
                }
            }

            // Above the tree: dropping an organisation that has a parent here makes it a root.
            DropArea {
                id: unparent

                objectName: "organizationsRemoveParent"
                readonly property bool armed: containsDrag && root.screen.hasParent(root.dragged)
                visible: root.screen.tree && root.screen.state === "list"
                width: page.width
                height: visible && root.dragged.length > 0 ? 44 : 0
                keys: ["organization"]
                onDropped: if (unparent.armed) root.screen.removeParent(root.dragged)

                Rectangle {
                    x: 20
                    width: page.width - 40
                    height: parent.height
                    visible: unparent.armed
                    radius: 8
                    color: Qt.rgba(0.886, 0.447, 0.357, 0.08)
                    border.width: 1
                    border.color: "#E2725B"

                    Row {
                        anchors.centerIn: parent
                        spacing: 8

                        Text {
                            text: root.screen.glyph("account_tree")
                            textFormat: Text.PlainText
                            color: "#E2725B"
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 18
                        }
                        Text {
                            text: "Drop here to remove parent"
                            textFormat: Text.PlainText
                            color: root.theme.ink
                            font: root.theme.textFont("bodyMedium")
                        }
                    }
                }
            }

            Repeater {
                model: root.screen.state === "list" ? root.screen.rows : null

                delegate: SlideUpEntrance {
                    id: entrance

                    required property string key
                    required property string title
                    required property string subtitle
                    required property string initials
                    required property color tint
                    required property string iconGlyph
                    required property string logoUrl
                    required property string countText
                    required property int delay
                    required property int depth
                    required property string spokenLabel

                    objectName: "organizationEntrance_" + entrance.key
                    theme: root.theme
                    width: page.width
                    height: 64
                    animate: !root.screen.tree
                    delay: entrance.delay

                    DropArea {
                        id: target

                        readonly property bool armed: containsDrag && root.screen.accepts(root.dragged, entrance.key)
                        anchors.fill: parent
                        enabled: root.screen.tree
                        keys: ["organization"]
                        onDropped: if (target.armed) root.screen.dropOnto(root.dragged, entrance.key)

                        Rectangle {
                            anchors.fill: parent
                            radius: 8
                            color: target.armed ? Qt.rgba(0.886, 0.447, 0.357, 0.08) : "transparent"
                            Behavior on color { ColorAnimation { duration: 120 } }
                        }
                    }

                    Rectangle {
                        visible: entrance.depth > 0
                        x: entrance.depth * 20 + 4
                        width: 1
                        height: 64
                        color: root.theme.divider
                    }

                    OrganizationRow {
                        id: organizationRow

                        objectName: "organizationRow_" + entrance.key
                        x: entrance.depth * 20
                        width: entrance.width - x
                        theme: root.theme
                        name: entrance.title
                        subtitle: entrance.subtitle
                        initials: entrance.initials
                        tint: entrance.tint
                        iconGlyph: entrance.iconGlyph
                        logoUrl: entrance.logoUrl
                        countText: entrance.countText
                        moreGlyph: root.screen.glyph("more_horiz")
                        semanticLabel: entrance.spokenLabel
                        restingOpacity: root.dragged === entrance.key ? 0.4 : 1
                        onOpenRequested: root.screen.openOrganization(entrance.key)
                        onDeleteRequested: root.screen.deleteOrganization(entrance.key)
                        onMenuRequested: (x, y, w, h) => root.screen.openActions(entrance.key, x, y, w, h)
                    }

                    // The drag image: the row lifted in a card.
                    Item {
                        id: dragImage

                        width: Math.min(360, organizationRow.width)
                        height: 64
                        visible: root.dragged === entrance.key
                        Drag.active: root.dragged === entrance.key
                        Drag.keys: ["organization"]
                        Drag.hotSpot.x: 24
                        Drag.hotSpot.y: 32

                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: root.theme.surfaceRaised
                            border.width: 1
                            border.color: root.theme.border
                        }
                        Text {
                            x: 20
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 40
                            text: entrance.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: root.theme.ink
                            font: root.theme.textFont("rowTitle", { weight: Font.Medium })
                        }
                    }

                    // A press held for 500 ms lifts the row; a plain click goes through to it.
                    MouseArea {
                        objectName: "organizationLift_" + entrance.key
                        anchors.fill: parent
                        enabled: root.screen.tree
                        propagateComposedEvents: true
                        pressAndHoldInterval: 500
                        drag.target: root.dragged === entrance.key ? dragImage : null
                        onClicked: mouse => { mouse.accepted = false }
                        onPressAndHold: root.dragged = entrance.key
                        onReleased: {
                            if (root.dragged !== entrance.key)
                                return
                            dragImage.Drag.drop()
                            root.dragged = ""
                            dragImage.x = 0
                            dragImage.y = 0
                        }
                    }
                }
            }

            Column {
                objectName: "organizationsNoMatch"
                visible: root.screen.noMatch
                width: page.width
                padding: 32
                spacing: 12

                Text {
                    width: page.width - 64
                    horizontalAlignment: Text.AlignHCenter
                    text: root.screen.glyph("search_off")
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 48
                }
                Text {
                    width: page.width - 64
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.screen.noMatchText
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("bodyMedium")
                }
            }
        }
    }
}
