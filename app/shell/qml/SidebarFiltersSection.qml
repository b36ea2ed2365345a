pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// "Filters": the saved filters in their list order with a drop gap above, between and below them,
// "Create filter" in the heading, and a hint while there is none.
SidebarSection {
    id: section

    required property SidebarModel model
    readonly property SidebarCollectionSections sections: model.collections

    objectName: "filtersSection"
    title: "Filters"
    // The font's add glyph.
    actionIconText: "\ue145"
    actionLabel: sections.offersCreateFilter ? "Create filter" : ""
    onActionTriggered: sections.createFilter()

    component DropSlot: DropArea {
        id: slot

        required property int slotIndex

        objectName: "filterDropSlot_" + slotIndex
        width: section.width
        height: 6
        keys: ["quellory/filter"]
        onDropped: drop => {
            section.sections.dropFilter(drop.source.filterId, slot.slotIndex);
            drop.accept();
        }

        Rectangle {
            x: 28
            width: parent.width - 28 - 12
            height: 2
            anchors.verticalCenter: parent.verticalCenter
            radius: 1
            color: section.theme.primary
            visible: slot.containsDrag
        }
    }

    Text {
        objectName: "filtersHint"
        visible: section.sections.filterRows.length === 0
        width: section.width
        leftPadding: 40
        topPadding: 4
        rightPadding: 12
        bottomPadding: 8
        text: "Click" + " + to create a filter"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: section.fonts.bodySmall
        color: section.theme.inkMuted
    }

    DropSlot {
        visible: section.sections.filterRows.length > 0
        slotIndex: 0
    }

    Repeater {
        model: section.sections.filterRows

        delegate: Column {
            id: block

            required property var modelData
            required property int index

            width: section.width

            SidebarFilterRow {
                width: section.width
                entry: block.modelData
                selected: section.sections.selectedFilterId === block.modelData.id
                theme: section.theme
                onTapped: section.sections.openFilter(block.modelData.id)
                onMenuRequested: anchor => section.model.openFilterMenu(block.modelData.id, anchor, false)
                onDragStarted: section.sections.hapticFeedback()
            }

            DropSlot {
                slotIndex: block.index + 1
            }
        }
    }
}
