import QtQuick
import Quellory.Ui.Widgets

// Shows or hides its content by fading, keeping its space either way. While hidden the content
// takes no pointer input or keyboard focus and is left out of the accessibility tree.
Item {
    id: root

    required property WindowTheme theme
    property bool shown: true
    property int duration: 200
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    enabled: root.shown

    Item {
        id: holder

        objectName: "fadeContent"
        anchors.fill: parent
        opacity: root.shown ? 1 : 0
        // Gone from the accessibility tree (and from painting) once the fade-out has finished.
        visible: root.shown || holder.opacity > 0
        Accessible.ignored: !root.shown

        Behavior on opacity {
            NumberAnimation { duration: root.theme.reducedMotion ? 0 : root.duration }
        }
    }
}
