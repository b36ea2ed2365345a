pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A boxed drop-down: the current value's view and a chevron in a surfaceSunken box; its menu lists
// every value. Choosing a value ticks, then reports it; closing the menu without a choice does
// nothing. A Tab stop opened by Enter and Space: the menu opens on the current value, Up and Down
// move, Enter or Space picks, Escape closes, and the keys come back to the box.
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
    // What the value is of, spoken before the shown value ("Create task shortcut"); without one
    // the shown value is the name.
    property string accessibleName: ""

    signal hapticTick()
    signal activated(var value, int index)

    function choose(index) {
        menu.close();
        if (index < 0 || index >= root.values.length)
            return;
        root.hapticTick();
        root.activated(root.values[index], index);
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
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: root.accessibleName.length > 0 ? root.accessibleName : root.textOf(root.currentValue)
    Accessible.description: root.accessibleName.length > 0 ? root.textOf(root.currentValue) : ""
    Accessible.onPressAction: root.openMenu()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            root.openMenu()
            event.accepted = true
        }
    }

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
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -2
        visible: root.activeFocus
        radius: root.radius + 2
        color: "transparent"
        border.width: 2
        border.color: root.theme.accent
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
        onOpened: entries.itemAt(Math.max(0, root.values.indexOf(root.currentValue)))?.forceActiveFocus()
        onClosed: root.forceActiveFocus()
        background: Rectangle {
            color: root.decoration.menuFill
            radius: root.decoration.menuRadius
            border.width: 1
            border.color: root.theme.divider
        }
        Column {
            width: menu.availableWidth
            Repeater {
                id: entries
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
                    color: entryMouse.containsMouse || entry.activeFocus ? root.theme.hoverOverlay : "transparent"
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: root.textOf(entry.modelData)
                    Accessible.checkable: true
                    Accessible.checked: entry.modelData === root.currentValue
                    Accessible.onPressAction: root.choose(entry.index)
                    Keys.onPressed: event => {
                        if (FocusSteps.presses(event.key, event.modifiers)) {
                            root.choose(entry.index)
                            event.accepted = true
                        } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                            const next = entry.index + (event.key === Qt.Key_Down ? 1 : -1)
                            entries.itemAt((next + entries.count) % entries.count).forceActiveFocus()
                            event.accepted = true
                        }
                    }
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
