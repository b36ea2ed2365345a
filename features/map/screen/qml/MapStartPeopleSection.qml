pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Map.Screen
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// Found's "People": the people the user dealt with lately, with how many items involved them in 30
// days and, indented under each, those items. Only the people in the page's view and a screen's
// height around them are made, however many there are.
Column {
    id: section

    required property FoundConnectionsModel model
    required property WindowTheme theme
    // The first section of its column: its heading sits at the top.
    property bool firstSection: false
    // The stretch of the section the page's scroller shows, in the section's own coordinates.
    property real viewTop: 0
    property real viewHeight: 0

    // A row took the focus outside the view: the page brings the stretch `top`..`top + span` (in the
    // section's coordinates) into view, which makes the rows beside it.
    signal revealRequested(real top, real span)

    function reveal(row: Item) {
        const top = row.mapToItem(section, 0, 0).y;
        if (top < section.viewTop || top + row.height > section.viewTop + section.viewHeight)
            section.revealRequested(top, row.height);
    }

    objectName: "peopleSection"
    visible: section.model.peopleShown

    DiscoveriesSectionHeader {
        objectName: "foundPeople"
        visible: section.model.peopleShown
        theme: section.theme
        compact: section.firstSection
        title: "People"
        count: section.model.peopleCount
        label: section.model.peopleLabel
    }

    ViewportList {
        id: people

        width: section.width
        viewTop: section.viewTop - people.y
        viewHeight: section.viewHeight
        model: section.model.peopleShown ? section.model.people : []

        delegate: Column {
            id: person

            required property var modelData

            width: people.width

            ItemHeaderRow {
                id: personRow

                objectName: person.modelData.key
                width: person.width
                theme: section.theme
                entry: person.modelData
                rowStyle: "heading"
                onActivated: section.model.openEntry(person.modelData.key)
                onActiveFocusChanged: if (personRow.activeFocus) section.reveal(personRow)
            }
            IndentedRows {
                id: recent

                visible: person.modelData.items.length > 0
                width: person.width
                theme: section.theme

                Repeater {
                    model: person.modelData.items

                    delegate: ItemHeaderRow {
                        id: recentRow

                        required property var modelData

                        objectName: recentRow.modelData.key
                        width: recent.rowWidth
                        theme: section.theme
                        entry: recentRow.modelData
                        rowStyle: "minor"
                        onActivated: section.model.openEntry(recentRow.modelData.key)
                        onActiveFocusChanged: if (recentRow.activeFocus) section.reveal(recentRow)
                    }
                }
            }
        }
    }
}
