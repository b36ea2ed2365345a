import QtQuick
import Quellory.Tasks.QuickAdd
import Quellory.Ui.Theme

// The overlay content "QuickAddComposer": the composer inside the window's surface. The host gives
// `overlayId` and `content`, whose "composer" is the QuickAddComposerState; its finishing closes
// the overlay from C++.
FocusScope {
    id: surface

    focus: true
    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null

    implicitWidth: 520
    implicitHeight: loader.implicitHeight
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    Loader {
        id: loader

        width: surface.width
        active: !!(surface.content && surface.content.composer)
        focus: true
        // The host makes this file from its URL, so its inner component cannot be bound to it.
        // qmllint disable unqualified
        sourceComponent: QuickAddComposer {
            width: loader.width
            theme: surface.theme
            composerState: surface.content.composer
            triggers: surface.content.triggers ?? null
            descriptionTriggers: surface.content.descriptionTriggers ?? null
            availableHeight: surface.Window.height > 0 ? surface.Window.height * 0.8 : 600
        }
        // qmllint enable unqualified
    }
}
