pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Theme

// The overlay content "MoveToPicker": the Inbox, each area and its projects (indented); a click or
// Enter chooses the row, Up and Down move the highlight. The host gives `overlayId` and `content`,
// whose "model" is the MoveToPickerModel.
Item {
    id: surface

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property MoveToPickerModel model: surface.content ? surface.content.model as MoveToPickerModel : null

    implicitWidth: 320
    implicitHeight: Math.min(list.contentHeight, 360) + 16
    width: parent ? parent.width : implicitWidth
    height: implicitHeight
    focus: true

    Keys.onUpPressed: if (surface.model) surface.model.moveHighlight(-1)
    Keys.onDownPressed: if (surface.model) surface.model.moveHighlight(1)
    Keys.onReturnPressed: if (surface.model) surface.model.choose(surface.model.currentIndex)
    Keys.onEnterPressed: if (surface.model) surface.model.choose(surface.model.currentIndex)

    ListView {
        id: list

        objectName: "moveToList"
        x: 6
        y: 8
        width: surface.width - 12
        height: surface.height - 16
        clip: true
        visible: !!surface.theme && !!surface.model
        model: surface.model ? surface.model.rows : []
        currentIndex: surface.model ? surface.model.currentIndex : 0

        delegate: Rectangle {
            id: row

            required property var modelData
            required property int index
            readonly property bool current: surface.model && surface.model.currentIndex === row.index

            objectName: "moveTo_" + row.modelData.label
            width: ListView.view.width
            height: 34
            radius: 8
            color: row.current ? surface.theme.hoverOverlay : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: row.modelData.label

            Text {
                x: 10 + row.modelData.depth * 16
                width: row.width - x - 10
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: surface.theme.ink
                font: surface.theme.textFont("rowTitle", { weight: row.modelData.kind === "project" ? Font.Normal : Font.DemiBold })
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onEntered: if (surface.model) surface.model.currentIndex = row.index
                onClicked: if (surface.model) surface.model.choose(row.index)
            }
        }
    }
}
