pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Map.Screen
import Quellory.Ui.Theme

// Found's "People": the people the user dealt with lately, with how many items involved them in 30
// days and, indented under each, those items.
Column {
    id: section

    required property FoundConnectionsModel model
    required property WindowTheme theme
    // The first section of its column: its heading sits at the top.
    property bool firstSection: false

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
    Repeater {
        model: section.model.peopleShown ? section.model.people : []

        delegate: Column {
            id: person

            required property var modelData

            width: section.width

            ItemHeaderRow {
                objectName: person.modelData.key
                width: person.width
                theme: section.theme
                entry: person.modelData
                rowStyle: "heading"
                onActivated: section.model.openEntry(person.modelData.key)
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
                    }
                }
            }
        }
    }
}
