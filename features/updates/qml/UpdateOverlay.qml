pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Updates
import Quellory.Ui.Theme

// The topmost layer over the main window's pages: the "Update required" screen filling the window,
// or the update card at the bottom centre, or nothing, as the model says.
Item {
    id: root

    required property WindowTheme theme
    required property UpdateOverlayModel model
    // The bottom edge kept free (the bottom bar of narrow windows).
    property real bottomInset: 0

    Repeater {
        model: root.model.mode === "gate" ? 1 : 0

        delegate: ForcedUpdateGate {
            width: root.width
            height: root.height
            theme: root.theme
            title: root.model.title
            body: root.model.body
            notesMarkdown: root.model.notesMarkdown
            message: root.model.message
            actionLabel: root.model.actionLabel
            onActionActivated: root.model.runAction()
        }
    }

    Repeater {
        model: root.model.mode === "banner" ? 1 : 0

        delegate: UpdateNoticeCard {
            width: Math.min(440, root.width - 32)
            x: (root.width - width) / 2
            y: root.height - root.bottomInset - 16 - height
            theme: root.theme
            title: root.model.title
            subtitle: root.model.body
            notesMarkdown: root.model.notesMarkdown
            primaryLabel: root.model.actionLabel
            onPrimaryActivated: root.model.runAction()
            onLaterActivated: root.model.later()
        }
    }
}
