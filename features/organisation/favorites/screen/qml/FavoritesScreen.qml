pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Favorites.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The favourites page: the header with its count, then the loading rows, the failure with Retry, the
// empty state or the list in the user's order, at most 720 wide under the header's title.
Item {
    id: root

    required property FavoritesScreenModel screen
    required property WindowTheme theme
    property bool sidebarCollapsed: false
    readonly property real rowHeight: 64

    signal searchRequested
    signal menuRequested

    PageHeader {
        id: header

        objectName: "favoritesHeader"
        width: parent.width
        theme: root.theme
        title: root.screen.title
        subtitle: root.screen.subtitle
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
    }

    Item {
        id: body

        anchors.fill: parent
        anchors.topMargin: header.height

        Column {
            objectName: "favoritesLoading"
            visible: root.screen.state === "loading"
            y: 16
            width: body.width

            Repeater {
                model: root.screen.loadingSkeleton !== null ? [root.screen.loadingSkeleton] : []

                SkeletonList {
                    id: placeholder

                    required property SkeletonLoaderModel modelData

                    model: placeholder.modelData
                    theme: root.theme
                    count: root.screen.skeletonRows
                    leading: "square"
                    leadingSize: 36
                    titleWidth: Math.min(placeholder.width * 0.4, 260)

                    Binding {
                        target: placeholder.modelData
                        property: "reducedMotion"
                        value: root.theme.reducedMotion
                    }
                }
            }
        }

        ErrorStateView {
            objectName: "favoritesError"
            visible: root.screen.state === "error"
            anchors.fill: parent
            model: root.screen.errorState
            theme: root.theme
        }

        EmptyStateView {
            objectName: "favoritesEmpty"
            visible: root.screen.state === "empty"
            anchors.fill: parent
            model: root.screen.emptyState
            theme: root.theme
        }

        ListView {
            id: list

            objectName: "favoritesList"
            visible: root.screen.state === "list"
            x: 8
            y: 8
            width: Math.min(body.width - 16, 720)
            height: body.height - 8
            clip: true
            model: root.screen.rowModel
            interactive: list.carriedKey === ""
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: false
            ScrollBar.vertical: AppScrollBar { theme: root.theme }

            // The row being carried, where it was, and the gap it would land on.
            property string carriedKey: ""
            property int carriedFrom: -1
            property int dropGap: -1

            // The gap under a pointer at window height `windowY`.
            function gapAt(windowY) {
                const contentY = list.contentItem.mapFromItem(null, 0, windowY).y;
                return Math.max(0, Math.min(list.count, Math.round(contentY / root.rowHeight)));
            }

            delegate: Item {
                id: slot

                required property string key
                required property string name
                required property string kindLabel
                required property int kindGlyph
                required property string kindColor
                required property bool completed
                required property bool canMoveUp
                required property bool canMoveDown
                required property int index

                width: ListView.view.width
                height: root.rowHeight
                z: favoriteRow.lifted ? 2 : 1

                // The insertion line above the gap the carried row would land on.
                Rectangle {
                    visible: list.carriedKey !== "" && list.dropGap === slot.index
                             && list.dropGap !== list.carriedFrom && list.dropGap !== list.carriedFrom + 1
                    x: 16
                    width: slot.width - 32
                    height: 2
                    radius: 1
                    color: root.theme.accent
                }
                Rectangle {
                    visible: list.carriedKey !== "" && list.dropGap === list.count && slot.index === list.count - 1
                             && list.dropGap !== list.carriedFrom + 1
                    x: 16
                    y: slot.height - 2
                    width: slot.width - 32
                    height: 2
                    radius: 1
                    color: root.theme.accent
                }

                FavoriteRow {
                    id: favoriteRow

                    x: 12
                    y: 2
                    width: slot.width - 24
                    height: slot.height - 4
                    theme: root.theme
                    key: slot.key
                    name: slot.name
                    kindLabel: slot.kindLabel
                    kindGlyph: slot.kindGlyph
                    kindColor: slot.kindColor
                    completed: slot.completed
                    canMoveUp: slot.canMoveUp
                    canMoveDown: slot.canMoveDown
                    lifted: list.carriedKey === slot.key

                    onOpened: root.screen.open(slot.key)
                    onRemoveRequested: root.screen.remove(slot.key)
                    onMoveUpRequested: if (slot.canMoveUp) root.screen.moveUp(slot.key)
                    onMoveDownRequested: if (slot.canMoveDown) root.screen.moveDown(slot.key)
                    onContextMenuRequested: position => root.screen.openMenu(slot.key, position.x, position.y, 0, 0)
                    onLiftRequested: pointerY => {
                        list.carriedKey = slot.key;
                        list.carriedFrom = slot.index;
                        list.dropGap = list.gapAt(pointerY);
                    }
                    onLiftMoved: pointerY => list.dropGap = list.gapAt(pointerY)
                    onLiftReleased: {
                        const from = list.carriedFrom;
                        const to = list.dropGap;
                        list.carriedKey = "";
                        list.carriedFrom = -1;
                        list.dropGap = -1;
                        root.screen.moveToGap(from, to);
                    }
                }
            }
        }
    }
}
