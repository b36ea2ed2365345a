import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The add row at the end of lists: the round plus mark, lit while hovered or focused, and a slight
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

        AddGlyph {
            objectName: "addBadge"
            x: 16
            y: 10
            theme: root.theme
            circleColor: root.badge.fill
            glyphColor: root.badge.glyph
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
