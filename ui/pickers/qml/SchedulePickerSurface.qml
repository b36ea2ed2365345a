import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Pickers

// The overlay content "SchedulePicker": the panel inside the window's popover. The host gives
// `overlayId` and `content`, whose "model" is the SchedulePickerModel; the model closes the overlay
// from C++.
Item {
    id: surface

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null

    implicitWidth: 320
    implicitHeight: loader.implicitHeight
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    // The host hands the content over after loading, so the panel is made once the model is there.
    Loader {
        id: loader

        width: surface.width
        active: !!(surface.content && surface.content.model && surface.theme)
        focus: true
        onLoaded: (loader.item as SchedulePickerPanel).focusStart()
        // The host makes this file from its URL, so its inner component cannot be bound to it.
        // qmllint disable unqualified
        sourceComponent: SchedulePickerPanel {
            width: loader.width
            theme: surface.theme
            model: surface.content.model
        }
        // qmllint enable unqualified
    }
}
