import QtQuick
import Quellory.Organisation.Editor
import Quellory.Ui.Theme

// The overlay content "AreaProjectEditor": the editor inside the window's surface frame. The host
// gives `overlayId` and `content`, whose "form" is the AreaProjectEditorForm; finishing the form
// closes the overlay from C++.
Item {
    id: surface

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null

    implicitWidth: 400
    implicitHeight: loader.implicitHeight
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    // The host hands the content over after loading, so the editor is made once the form is there.
    Loader {
        id: loader
        width: surface.width
        active: !!(surface.content && surface.content.form)
        focus: true
        // The host makes this file from its URL, so its inner component cannot be bound to it.
        // qmllint disable unqualified
        sourceComponent: AreaProjectEditorDialog {
            width: loader.width
            framed: false
            theme: surface.theme
            form: surface.content.form
        }
        // qmllint enable unqualified
    }
}
