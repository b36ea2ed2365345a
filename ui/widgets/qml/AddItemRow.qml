import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The add row at the end of lists: a "+" badge that lights up while hovered or focused and a slight
// grow on hover. The label is for accessibility only.
Item {
    id: root

    required property WindowTheme theme
    required property AddItemRowModel model
    readonly property var badge: {
        root.model.highlighted // re-read on every state change
        return WidgetStyle.addItemBadge(root.theme, root.model)
    }

    implicitHeight: 44
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.model.accessibilityLabel
    onActiveFocusChanged: root.model.focused = root.activeFocus
    Accessible.onPressAction: root.model.tap()
    Keys.onReturnPressed: root.model.tap()
    Keys.onEnterPressed: root.model.tap()
    Keys.onSpacePressed: root.model.tap()

    Item {
        id: content
        anchors.fill: parent
        scale: root.model.scale
        transformOrigin: Item.Left
        Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.OutQuad } }

        Rectangle {
            objectName: "addBadge"
            x: 16
            y: 10
            width: 22
            height: 22
            radius: 11
            color: root.badge.fill
            Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }

            Text {
                objectName: "addGlyph"
                anchors.centerIn: parent
                text: "+"
                font.pixelSize: 18
                font.weight: Font.Light
                color: root.badge.glyph
                Behavior on color { ColorAnimation { duration: 150 } }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onContainsMouseChanged: root.model.hovered = containsMouse
        onClicked: root.model.tap()
    }
}
