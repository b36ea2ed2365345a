pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Pickers

// The "!" popup, "Set priority": High, Medium and Low with their shortcuts, one highlighted.
PickerCard {
    id: root

    required property PriorityPickerModel popupModel

    // Rows are 44 high on a compact window, 36 otherwise.
    Binding {
        target: root.popupModel
        property: "compact"
        value: root.theme.compact
    }

    implicitWidth: 170
    implicitHeight: Math.min(180, headerHeight + 22 + list.contentHeight)
    headerIcon: 0xE28E
    title: "Set priority"

    PickerListView {
        id: list

        objectName: "priorityList"
        width: root.width
        pickerModel: root.popupModel
        maxHeight: 180 - root.headerHeight - 22

        delegate: Rectangle {
            id: row

            required property var modelData
            required property int index
            readonly property color tone: root.theme.priorityColor(modelData.priority)

            objectName: "priorityRow_" + index
            width: list.width
            height: root.popupModel.rowHeight
            color: modelData.highlighted ? Qt.rgba(tone.r, tone.g, tone.b, 0.08) : "transparent"
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.label
            Accessible.selected: modelData.highlighted

            Text {
                id: icon

                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: root.theme.iconText(0xE28E)
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 18
                color: row.tone
            }
            Text {
                anchors.left: icon.right
                anchors.leftMargin: 10
                anchors.right: hint.left
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.label
                textFormat: Text.PlainText
                font: root.theme.textFont("bodyMedium", { weight: row.modelData.highlighted ? Font.Medium : Font.Normal })
                color: row.modelData.highlighted ? row.tone : root.theme.ink
            }
            Text {
                id: hint

                anchors.right: check.visible ? check.left : parent.right
                anchors.rightMargin: check.visible ? 8 : 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.hint
                textFormat: Text.PlainText
                font: root.theme.textFont("caption", { weight: Font.Medium, family: "monospace" })
                color: root.theme.inkSecondary
            }
            Text {
                id: check

                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: row.modelData.highlighted
                text: root.theme.iconText(0xF636)
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 16
                color: row.tone
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.popupModel.activate(row.index)
            }
        }
    }
}
