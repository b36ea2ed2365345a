pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// Found's "Needs a home": the tasks and notes filed nowhere, each opening its page and with "Move"
// to give it a project or area, and the way to the Inbox when more exist than are listed.
Column {
    id: section

    required property FoundConnectionsModel model
    required property WindowTheme theme
    // The first section of its column: its heading sits at the top.
    property bool firstSection: false

    objectName: "needsAHomeSection"
    visible: section.model.homeShown

    DiscoveriesSectionHeader {
        objectName: "foundHome"
        visible: section.model.homeShown
        theme: section.theme
        compact: section.firstSection
        title: "Needs a home"
        count: section.model.homeCount
        label: section.model.homeLabel
    }
    Repeater {
        model: section.model.homeShown ? section.model.homeItems : []

        delegate: Row {
            id: homeRow

            required property var modelData

            width: section.width
            spacing: 4

            ItemHeaderRow {
                objectName: homeRow.modelData.key
                width: homeRow.width - move.width - homeRow.spacing
                theme: section.theme
                entry: homeRow.modelData
                onActivated: section.model.openEntry(homeRow.modelData.key)
            }
            ThemedButton {
                id: move

                objectName: "move:" + homeRow.modelData.key
                anchors.verticalCenter: parent.verticalCenter
                theme: section.theme
                text: "Move"
                Accessible.name: homeRow.modelData.moveLabel
                onClicked: {
                    const corner = move.mapToItem(null, 0, 0);
                    section.model.moveHomeItem(homeRow.modelData.key, corner.x, corner.y, move.width, move.height);
                }
            }
        }
    }
    ThemedButton {
        objectName: "foundInboxLink"
        visible: section.model.homeShown && section.model.inboxLinkText.length > 0
        theme: section.theme
        text: section.model.inboxLinkText
        onClicked: section.model.showInbox()
    }
}
