pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The areas of the wide sidebar as a tree of areas, projects and sub-projects. Area slot i sits above
// the i-th area (the last below all); dropping a dragged area on one hands both to the model, which
// reorders. Only the areas over the sidebar's view and near it are made, however many there are.
Column {
    id: list

    required property SidebarModel model
    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts
    // The sidebar's scroller.
    property Flickable scroller: null

    SidebarTreeDropSlot {
        objectName: "areaDropSlot_0"
        width: list.width
        slotIndex: 0
        kind: "area"
        theme: list.theme
        onDroppedItem: itemId => list.model.dropArea(itemId, 0)
    }

    ViewportList {
        id: areas

        width: list.width
        scroller: list.scroller
        model: list.model.areaNodes

        delegate: Column {
            id: areaBlock

            required property var modelData
            required property int index

            width: list.width

            SidebarAreaNode {
                width: list.width
                entry: areaBlock.modelData
                model: list.model
                theme: list.theme
            }

            SidebarTreeDropSlot {
                objectName: "areaDropSlot_" + (areaBlock.index + 1)
                width: list.width
                slotIndex: areaBlock.index + 1
                kind: "area"
                theme: list.theme
                onDroppedItem: itemId => list.model.dropArea(itemId, areaBlock.index + 1)
            }
        }
    }

    Rectangle {
        id: addAreaButton

        objectName: "addAreaButton"
        x: 12
        width: list.width - 24
        height: Math.max(addGlyph.implicitHeight, addText.implicitHeight) + 16
        radius: 8
        color: addMouse.containsMouse ? list.theme.hoverOverlay : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: addText.text
        activeFocusOnTab: true
        Accessible.onPressAction: list.model.createArea()
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                list.model.createArea();
                event.accepted = true;
            }
        }

        FocusRing {
            theme: list.theme
            shown: addAreaButton.activeFocus
        }

        // An add glyph, then the label, 12 in from the left.
        Text {
            id: addGlyph

            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: ShellMetrics.iconText(0xF537)
            textFormat: Text.PlainText
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 16
            color: list.theme.inkSecondary
        }

        Text {
            id: addText

            anchors.left: addGlyph.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "Add area"
            font: list.fonts.bodyMedium
            color: addMouse.containsMouse ? list.theme.ink : list.theme.inkSecondary
        }

        MouseArea {
            id: addMouse

            anchors.fill: parent
            hoverEnabled: true
            onClicked: list.model.createArea()
        }
    }
}
