pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// Review: the proposed changes in the service's order, each approved or rejected from its card;
// "All caught up" when none waits. Pulled down, the list loads again.
Flickable {
    id: root

    required property KnowledgeBaseModel page
    required property WindowTheme theme
    required property real contentWidth

    clip: true
    contentHeight: column.implicitHeight + 80
    onDragEnded: if (root.contentY < -64) root.page.refreshPatches()

    Column {
        id: column

        x: (root.width - root.contentWidth) / 2
        width: root.contentWidth
        spacing: 12

        KnowledgeSkeleton {
            width: column.width
            visible: root.page.patchesState === "loading"
            theme: root.theme
            label: root.page.label("loadingItems")
        }
        KnowledgeStateMessage {
            objectName: "reviewError"
            width: column.width
            visible: root.page.patchesState === "error"
            theme: root.theme
            glyph: 0xE000
            glyphColor: root.theme.error
            message: root.page.patchesError
            actionLabel: root.page.label("retry")
            actionName: "reviewRetry"
            onAction: root.page.refreshPatches()
        }
        KnowledgeStateMessage {
            objectName: "reviewCaughtUp"
            width: column.width
            visible: root.page.patchesEmpty
            theme: root.theme
            glyph: 0xE877
            title: root.page.label("caughtUp")
            message: root.page.label("caughtUpMessage")
        }

        Repeater {
            model: root.page.patches

            delegate: StaggeredEntrance {
                id: entrance

                required property string key
                required property var values
                required property int index

                width: column.width
                height: card.implicitHeight
                theme: root.theme
                index: entrance.index

                KnowledgePatchCard {
                    id: card

                    objectName: "patch_" + entrance.key
                    width: entrance.width
                    theme: root.theme
                    page: root.page
                    patchId: entrance.key
                    patch: entrance.values
                }
            }
        }
    }
}
