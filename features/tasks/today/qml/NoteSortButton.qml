pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The Notes group's sort: its current option; a tap lists the seven options and stores the one chosen.
Item {
    id: root

    required property WindowTheme theme
    required property TodayScreenModel screen

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    Pressable {
        id: button

        objectName: "noteSortButton"
        theme: root.theme
        label: "Sort notes: " + root.screen.noteSortLabel
        borderRadius: 6
        minSize: 0
        hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06)
        onActivated: menu.visible = !menu.visible

        Text {
            id: valueText

            leftPadding: 6
            rightPadding: 6
            topPadding: 3
            bottomPadding: 3
            text: root.screen.noteSortLabel
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("caption")
        }
    }
    Rectangle {
        id: menu

        objectName: "noteSortMenu"
        visible: false
        z: 10
        anchors.right: button.right
        anchors.top: button.bottom
        anchors.topMargin: 4
        width: 240
        height: choices.height + 8
        radius: 10
        color: root.theme.surfaceRaised
        border.color: root.theme.border

        Column {
            id: choices

            y: 4
            Repeater {
                model: root.screen.noteSortChoices

                CheckedMenuRow {
                    required property var modelData

                    objectName: "noteSort_" + modelData.name
                    theme: root.theme
                    rowWidth: 240
                    value: modelData.name
                    text: modelData.label
                    selected: root.screen.noteSortName === modelData.name
                    onChosen: name => {
                        root.screen.chooseNoteSort(name);
                        menu.visible = false;
                    }
                }
            }
        }
    }
}
