pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// A wrapping row of choice chips. `choices` holds {key, label}; a chip is marked while its key is
// in `selectedKeys`. Tab reaches each chip; Enter or Space choose it.
Flow {
    id: root

    required property WindowTheme theme
    property var choices: []
    property var selectedKeys: []
    property string namePrefix: "choice"

    signal chosen(string key)

    spacing: 6

    Repeater {
        model: root.choices

        Rectangle {
            id: chip

            required property var modelData
            readonly property bool selected: root.selectedKeys.indexOf(modelData.key) >= 0

            objectName: root.namePrefix + "_" + modelData.key
            implicitWidth: label.implicitWidth + 16
            implicitHeight: 28
            radius: 6
            color: chip.selected ? root.theme.surfaceSunken
                 : mouse.containsMouse ? root.theme.subtleTint : "transparent"
            border.width: chip.activeFocus ? 2 : 1
            border.color: chip.activeFocus ? root.theme.accent : chip.selected ? root.theme.border : root.theme.divider
            activeFocusOnTab: true
            Accessible.role: Accessible.CheckBox
            Accessible.name: chip.modelData.label
            Accessible.checked: chip.selected
            Accessible.onPressAction: root.chosen(chip.modelData.key)
            Keys.onReturnPressed: root.chosen(chip.modelData.key)
            Keys.onEnterPressed: root.chosen(chip.modelData.key)
            Keys.onSpacePressed: root.chosen(chip.modelData.key)

            Text {
                id: label

                anchors.centerIn: parent
                text: chip.modelData.label
                textFormat: Text.PlainText
                font.family: root.theme.textFont("caption").family
                font.pixelSize: 11
                font.weight: chip.selected ? Font.Bold : Font.Medium
                color: root.theme.ink
            }
            MouseArea {
                id: mouse

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.chosen(chip.modelData.key)
            }
        }
    }
}
