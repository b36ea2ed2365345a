pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.People
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The people page: the header with its count, the search toggle and the sort menu; the search field
// while open; "Add person"; then the loading rows, the failure with Retry, the empty state, or the
// people (grouped by organisation or in one list), each row entering after its delay.
PageScaffold {
    id: root

    scrollView: list

    required property PeopleListModel screen
    property bool sidebarCollapsed: false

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

        objectName: "peopleHeader"
        width: parent.width
        theme: root.theme
        title: root.screen.label("title")
        subtitle: root.screen.subtitle
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
        actions: root.screen.state === "list" ? headerActions : null
    }

    Column {
        id: page

        x: Math.max(0, (root.width - width) / 2)
        y: header.height
        width: Math.min(720, root.width)

        Component {
            id: headerActions

            Row {
                spacing: 4

                HeaderButton {
                    objectName: "peopleSearchToggle"
                    glyph: root.screen.glyph(root.screen.searchOpen ? "search_off" : "search")
                    toggled: root.screen.searchOpen
                    label: root.screen.searchOpen ? root.screen.label("hideSearch") : root.screen.label("searchPeople")
                    onActivated: {
                        root.screen.toggleSearch()
                        if (root.screen.searchOpen)
                            searchFocus.restart()
                    }
                }
                HeaderButton {
                    id: sortButton

                    objectName: "peopleSortButton"
                    glyph: root.screen.glyph("sort")
                    toggled: root.screen.sortHighlighted
                    label: root.screen.label("sortPeople")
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

                objectName: "peopleSearchField"
                x: 20
                width: page.width - 40
                placeholderText: root.screen.label("searchHint")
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
                    id: clear

                    objectName: "peopleSearchClear"
                    theme: root.theme
                    visible: search.text.length > 0
                    x: search.width - width - 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    borderRadius: 12
                    label: root.screen.label("clear")
                    tooltip: root.screen.label("clear")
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
            objectName: "peopleAddPerson"
            visible: root.screen.state === "list" || root.screen.state === "empty"
            width: page.width
            theme: root.theme
            text: root.screen.label("addPerson")
            onActivated: root.screen.addPerson()
        }

        Repeater {
            model: root.screen.loadingSkeleton !== null ? [root.screen.loadingSkeleton] : []

            SkeletonList {
                id: placeholder

                required property SkeletonLoaderModel modelData

                objectName: "peopleLoading"
                width: page.width
                model: placeholder.modelData
                theme: root.theme
                count: root.screen.skeletonRows()
                leading: "circle"
                leadingSize: 40
                titleWidth: 150

                Binding {
                    target: placeholder.modelData
                    property: "reducedMotion"
                    value: root.theme.reducedMotion
                }
            }
        }

        ErrorStateView {
            objectName: "peopleError"
            visible: root.screen.state === "error"
            width: page.width
            height: visible ? 320 : 0
            model: root.screen.errorState
            theme: root.theme
        }

        Column {
            objectName: "peopleEmpty"
            visible: root.screen.state === "empty"
            width: page.width
            topPadding: 48
            spacing: 8

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.screen.glyph("people")
                textFormat: Text.PlainText
                color: root.theme.inkTertiary
                font.family: root.theme.iconFontFamily
                font.pixelSize: 48
            }
            CenteredMessageBlock {
                width: parent.width
                topPadding: 0
                theme: root.theme
                title: root.screen.label("emptyTitle")
                message: root.screen.label("emptyText")
            }
        }

        Column {
            objectName: "peopleNoMatch"
            visible: root.screen.noMatchText.length > 0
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

    // Rows made while scrolling are tabbed where they show.
    TabOrderByLayout {
        container: list.contentItem
    }

    // Only the rows in view and a screen's height around them are made, however many people there
    // are. Above them the search field, Add person and the loading, failure, empty and no-match states.
    ListView {
        id: list

        property bool refreshing: false

        objectName: "peopleList"
        y: page.y + page.height
        width: root.width
        height: Math.max(0, root.height - list.y)
        bottomMargin: 80
        clip: true
        // The rows take their own keys; no row is the list's current one (which it would keep made).
        keyNavigationEnabled: false
        currentIndex: -1
        model: root.screen.state === "list" ? root.screen.rows : null
        // Pulling past the top runs the refresh of everything.
        onVerticalOvershootChanged: if (list.verticalOvershoot < -72 && !list.refreshing) {
            list.refreshing = true
            root.screen.refresh()
        }
        onMovementEnded: list.refreshing = false

        delegate: Item {
            id: slot

            required property string key
            required property bool header
            required property string title
            required property string subtitle
            required property int count
            required property bool noOrganization
            required property string initials
            required property color avatarColor
            required property string avatarUrl
            required property int delay
            required property string spokenLabel

            width: list.width
            height: entrance.height

            SlideUpEntrance {
                id: entrance

                objectName: "peopleEntrance_" + slot.key
                theme: root.theme
                x: page.x
                width: page.width
                height: slot.header ? groupHeader.height : personRow.height
                animate: !slot.header && !list.moving
                delay: slot.delay

                Item {
                    id: groupHeader

                    visible: slot.header
                    width: entrance.width
                    height: slot.header ? 16 + headerRow.implicitHeight + 8 : 0
                    Accessible.name: slot.spokenLabel
                    Accessible.role: Accessible.Heading

                    Row {
                        id: headerRow

                        x: 20
                        y: 16
                        spacing: 8

                        Text {
                            text: root.screen.glyph(slot.noOrganization ? "person_outline" : "business")
                            textFormat: Text.PlainText
                            color: root.theme.inkTertiary
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 16
                        }
                        Text {
                            text: slot.title
                            textFormat: Text.PlainText
                            color: root.theme.inkSecondary
                            font: root.theme.textFont("sectionCaps")
                        }
                        Text {
                            text: slot.count
                            textFormat: Text.PlainText
                            color: root.theme.inkTertiary
                            font: root.theme.textFont("sectionCaps")
                        }
                    }
                }

                PersonRow {
                    id: personRow

                    objectName: "personRow_" + slot.key
                    visible: !slot.header
                    enabled: !slot.header
                    width: entrance.width
                    height: slot.header ? 0 : 64
                    theme: root.theme
                    name: slot.title
                    subtitle: slot.subtitle
                    initials: slot.initials
                    avatarColor: slot.avatarColor
                    avatarUrl: slot.avatarUrl
                    spokenLabel: slot.spokenLabel
                    moreLabel: root.screen.label("moreOptions")
                    moreGlyph: root.screen.glyph("more_horiz")
                    onOpenRequested: root.screen.openPerson(slot.key)
                    onDeleteRequested: root.screen.deletePerson(slot.key)
                    onMenuRequested: (x, y, w, h) => root.screen.openActions(slot.key, x, y, w, h)
                }
            }
        }
    }
}
