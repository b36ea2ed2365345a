pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// An item row with a switch: active while on; a tap on the card or the switch runs `toggled`, which
// is expected to flip the value.
CustomizeItemRow {
    id: root

    property bool value: false

    signal toggled()

    active: root.value
    tappable: true
    onTapped: root.toggled()
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.title
    Accessible.checked: root.value

    trailing: Component {
        Rectangle {
            objectName: "customizeSwitch"
            width: 36
            height: 20
            radius: 10
            color: root.value ? root.theme.accent : root.theme.divider

            Rectangle {
                x: root.value ? parent.width - width - 2 : 2
                y: 2
                width: 16
                height: 16
                radius: 8
                color: root.theme.surface

                Behavior on x {
                    NumberAnimation { duration: root.theme.reducedMotion ? 0 : 150 }
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: root.toggled()
            }
        }
    }
}
