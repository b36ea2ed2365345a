pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Organisation.Tags
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The tags page: the header with "New tag", the search toggle and the sort menu; the search field
// while open; then the empty state, the no-match line, or the tags (in use, then "Unused").
Item {
    id: root

    required property TagsScreenModel screen
    required property WindowTheme theme
    property bool sidebarCollapsed: false

    signal searchRequested
    signal menuRequested

    component HeaderButton: Pressable {
        id: button

        property int glyph

        theme: root.theme
        width: 32
        height: 32
        borderRadius: 8
        hoverColor: root.theme.surfaceSunken
        tooltip: button.label

        Text {
            width: button.width
            height: button.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: root.theme.iconText(button.glyph)
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font.family: root.theme.iconFontFamily
            font.pixelSize: 18
        }
    }

    component NewTagButton: ThemedButton {
        theme: root.theme
        kind: "filled"
        text: root.screen.label("newTag")
        onClicked: root.screen.newTag()
    }

    component TagList: Column {
        id: list

        property QtObject rows

        width: parent ? parent.width : 0

        Repeater {
            model: list.rows

            TagListRow {
                theme: root.theme
                reorderable: root.screen.reorderable
                actionsLabel: root.screen.label("tagActions")
                reorderLabel: root.screen.label("reorderTag")
                onOpenRequested: root.screen.openTag(key)
                onActionsRequested: (x, y, atPoint) => root.screen.openActions(key, x, y, atPoint)
                onDeleteRequested: root.screen.deleteTag(key)
                onMoveRequested: (from, to) => root.screen.moveTag(from, to)
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    PageHeader {
        id: header

        objectName: "tagsHeader"
        width: parent.width
        theme: root.theme
        title: root.screen.title
        subtitle: root.screen.subtitle
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
        actions: Component {
            Row {
                spacing: 6

                NewTagButton {
                    objectName: "tagsNewTag"
                }
                HeaderButton {
                    objectName: "tagsSearchToggle"
                    glyph: root.screen.searchOpen ? 0xF647 : 0xE567
                    label: root.screen.searchToggleLabel
                    onActivated: root.screen.toggleSearch()
                }
                HeaderButton {
                    id: sortButton

                    objectName: "tagsSortButton"
                    glyph: 0xE5D2
                    label: root.screen.label("sortTags")
                    onActivated: {
                        const at = sortButton.mapToItem(null, 0, 0)
                        root.screen.openSortMenu(at.x, at.y, sortButton.width, sortButton.height)
                    }
                }
            }
        }
    }

    Flickable {
        anchors.fill: parent
        anchors.topMargin: header.height
        contentHeight: page.height + 48
        clip: true

        Column {
            id: page

            x: Math.max(24, (root.width - width) / 2)
            y: 12
            width: Math.min(720, root.width - 48)
            spacing: 12

            TextField {
                id: search

                objectName: "tagsSearchField"
                visible: root.screen.searchOpen
                width: page.width
                placeholderText: root.screen.label("searchHint")
                text: root.screen.query
                palette.base: root.theme.surfaceSunken
                palette.text: root.theme.ink
                palette.placeholderText: root.theme.inkTertiary
                onTextEdited: root.screen.query = search.text
                onVisibleChanged: if (search.visible) search.forceActiveFocus()
                Keys.onEscapePressed: root.screen.closeSearch()
            }

            Column {
                objectName: "tagsEmpty"
                visible: root.screen.bodyKind === "empty"
                width: page.width
                topPadding: 48
                spacing: 12

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.screen.label("emptyTitle")
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("titleMedium")
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.screen.label("emptyText")
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("bodyMedium")
                }
                NewTagButton {
                    objectName: "tagsEmptyNewTag"
                    anchors.horizontalCenter: parent.horizontalCenter
                }
            }

            Text {
                objectName: "tagsNoMatch"
                visible: root.screen.bodyKind === "noMatch"
                width: page.width
                topPadding: 24
                horizontalAlignment: Text.AlignHCenter
                text: root.screen.noMatchText
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("bodyMedium")
            }

            TagList {
                objectName: "tagsUsedList"
                visible: root.screen.bodyKind === "lists"
                rows: root.screen.usedRows
            }

            Text {
                objectName: "tagsUnusedHeader"
                visible: root.screen.bodyKind === "lists" && root.screen.unusedCount > 0
                topPadding: 12
                text: root.screen.label("unused").toUpperCase() + "  " + root.screen.unusedCount
                textFormat: Text.PlainText
                color: root.theme.inkTertiary
                font: root.theme.textFont("sectionCaps")
            }

            TagList {
                objectName: "tagsUnusedList"
                visible: root.screen.bodyKind === "lists" && root.screen.unusedCount > 0
                rows: root.screen.unusedRows
            }
        }
    }
}
