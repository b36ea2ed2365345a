import QtQuick
import Quellory.Ui.Widgets

// Animates its height towards its content's (200 ms, from the top) unless reduced motion is
// preferred; the content is the same item either way, so it keeps its state when the setting flips.
Item {
    id: root

    required property WindowTheme theme
    property int duration: 200
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    height: implicitHeight
    clip: true

    Behavior on height {
        enabled: !root.theme.reducedMotion
        NumberAnimation {
            duration: root.duration
            easing.type: Easing.InOutCubic
        }
    }

    Item {
        id: holder

        width: root.width
    }
}
