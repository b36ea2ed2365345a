import QtQuick
import Quellory.Ui.Theme
import Quellory.Tasks.Pickers

// The overlay content "LocationPicker": the picker inside the window's anchored surface. The host gives
// `overlayId` and `content`, whose "model" is the LocationPickerModel.
Item {
    id: surface

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null

    implicitWidth: 320
    implicitHeight: loader.implicitHeight + 12
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    Loader {
        id: loader

        y: 8
        width: surface.width
        active: !!(surface.content && surface.content.model && surface.theme)
        focus: true
        // The host makes this file from its URL, so its inner component cannot be bound to it.
        // qmllint disable unqualified
        sourceComponent: LocationPicker {
            width: loader.width
            theme: surface.theme
            model: surface.content.model
        }
        // qmllint enable unqualified
    }
}
