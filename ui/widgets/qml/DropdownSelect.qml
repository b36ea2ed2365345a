pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A boxed drop-down: the current value's view and a chevron in a surfaceSunken box; its menu lists
// every value. Choosing a value ticks, then reports it; closing the menu without a choice does
// nothing.
Rectangle {
    id: root

    required property WindowTheme theme
    property var values: []
    property var currentValue: undefined
    // Builds a value's view; it gets `value` and `textColor`. Without one the value shows as text.
    property Component valueDelegate: null
    // The caller's text style; the default is 14/500 in ink.
    property font textFont: Qt.font({ pixelSize: root.decoration.fontSize, weight: root.decoration.fontWeight,
                                      letterSpacing: root.decoration.letterSpacing })
    readonly property var decoration: root.theme.surface, WidgetStyle.dropdownSelect(root.theme)
    readonly property bool menuOpen: menu.opened

    signal hapticTick()
    signal activated(var value)

    function choose(index) {
        menu.close();
        if (index < 0 || index >= root.values.length)
            return;
        root.hapticTick();
        root.activated(root.values[index]);
    }
    function openMenu() { menu.open() }
    // Text of a value for the default view and for accessibility.
    function textOf(value) { return value === undefined ? "" : String(value) }

    implicitWidth: current.implicitWidth + chevron.implicitWidth + 2 * root.decoration.paddingHorizontal + 8
    implicitHeight: Math.max(current.implicitHeight, chevron.implicitHeight) + 16
    color: root.decoration.fill
    radius: root.decoration.radius
    border.width: root.decoration.borderWidth
    border.color: root.decoration.borderColor
    Accessible.role: Accessible.ComboBox
    Accessible.name: root.textOf(root.currentValue)

    // Not a Loader: Qt 6.4 makes no bound component in a Loader's context (docs/DEVELOPING.md).
    ComponentHost {
        id: current
        objectName: "dropdownCurrent"
        anchors.left: parent.left
        anchors.leftMargin: root.decoration.paddingHorizontal
        anchors.right: chevron.left
        anchors.verticalCenter: parent.verticalCenter
        fill: true
        // Not `??`: compiled to C++ by Qt 6.4 it mistakes objects for null and null for an object (docs/DEVELOPING.md).
        component: root.valueDelegate ? root.valueDelegate : defaultValueView
        properties: ({ value: root.currentValue, textColor: root.decoration.textColor })
    }
    Text {
        id: chevron
        objectName: "dropdownChevron"
        anchors.right: parent.right
        anchors.rightMargin: root.decoration.paddingHorizontal
        anchors.verticalCenter: parent.verticalCenter
        text: root.decoration.chevron
        textFormat: Text.PlainText
        font.family: root.theme.iconFontFamily
        font.pixelSize: root.decoration.chevronSize
        color: root.decoration.chevronColor
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.openMenu()
    }

    Component {
        id: defaultValueView
        Text {
            required property var value
            required property color textColor
            text: root.textOf(value)
            textFormat: Text.PlainText
            font: root.textFont
            color: textColor
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }

    Popup {
        id: menu
        objectName: "dropdownMenu"
        // Takes the keys while open, so Escape closes it.
        focus: true
        y: root.height + 4
        width: root.width
        padding: 4
        background: Rectangle {
            color: root.decoration.menuFill
            radius: root.decoration.menuRadius
            border.width: 1
            border.color: root.theme.divider
        }
        Column {
            width: menu.availableWidth
            Repeater {
                model: root.values
                delegate: Rectangle {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: "dropdownEntry" + index
                    width: menu.availableWidth
                    implicitWidth: entryView.implicitWidth + 2 * root.decoration.paddingHorizontal
                    height: entryView.implicitHeight + 12
                    radius: 6
                    color: entryMouse.containsMouse ? root.theme.hoverOverlay : "transparent"
                    ComponentHost {
                        id: entryView
                        objectName: "dropdownEntryView"
                        anchors.left: parent.left
                        anchors.leftMargin: root.decoration.paddingHorizontal
                        anchors.verticalCenter: parent.verticalCenter
                        component: root.valueDelegate ? root.valueDelegate : defaultValueView
                        properties: ({ value: entry.modelData, textColor: root.decoration.textColor })
                    }
                    MouseArea {
                        id: entryMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.choose(entry.index)
                    }
                }
            }
        }
    }
}
