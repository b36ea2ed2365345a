pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// "Tags": the most used tags, a link to all of them while some are left out, "Manage tags" in the
// heading, and a hint while there is no tag at all. Tags are ordered by use: no dragging here.
SidebarSection {
    id: section

    required property SidebarModel model
    readonly property SidebarCollectionSections sections: model.collections

    objectName: "tagsSection"
    title: "Tags"
    // The font's label_outline glyph.
    actionIconText: "\ue893"
    actionLabel: "Manage tags"
    onActionTriggered: sections.openAllTags()

    Repeater {
        model: section.sections.tagRows

        delegate: SidebarTagRow {
            required property var modelData

            width: section.width
            entry: modelData
            selected: section.sections.selectedTagId === modelData.id
            theme: section.theme
            offersMenu: section.sections.offersTagMenu
            onTapped: section.sections.openTag(modelData.id)
            onMenuRequested: anchor => section.sections.openTagMenu(modelData.id, anchor)
        }
    }

    Item {
        visible: section.sections.allTagsLink !== ""
        width: section.width
        height: link.height + 4

        Rectangle {
            id: link

            objectName: "sidebarAllTagsLink"
            x: 28
            width: parent.width - 28 - 12
            height: linkText.implicitHeight + 16
            radius: 8
            color: linkMouse.containsMouse ? section.theme.hoverOverlay : "transparent"
            Accessible.role: Accessible.Link
            Accessible.name: linkText.text
            activeFocusOnTab: true
            Accessible.onPressAction: section.sections.openAllTags()
            Keys.onPressed: event => {
                if (FocusSteps.presses(event.key, event.modifiers)) {
                    section.sections.openAllTags();
                    event.accepted = true;
                }
            }

            FocusRing {
                theme: section.theme
                shown: link.activeFocus
            }

            Text {
                id: linkText

                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: section.sections.allTagsLink
                textFormat: Text.PlainText
                font: section.fonts.bodyMedium
                color: section.theme.inkSecondary
            }

            MouseArea {
                id: linkMouse

                anchors.fill: parent
                hoverEnabled: true
                onClicked: section.sections.openAllTags()
            }
        }
    }

    Text {
        objectName: "tagsHint"
        visible: section.sections.noTags
        width: section.width
        leftPadding: 40
        topPadding: 4
        rightPadding: 12
        bottomPadding: 8
        text: "Tags you add appear here"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: section.fonts.bodySmall
        color: section.theme.inkMuted
    }
}
