import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A list section's header: an optional chevron (collapsible), accent dot and icon, the title in
// capitals beside its count and a hairline that fills the rest, then an optional trailing view.
// With a toggle the whole header is one button announced by what it will do ("Expand Today
// section"). While a dragged task hovers over a header that takes drops, it shows selected.
Item {
    id: root

    required property WindowTheme theme
    property string title
    // Glyph text in the icon font, "" for none.
    property string icon
    // -1 for none; from 1 it shows unless `countLabel` replaces it.
    property int count: -1
    property var countLabel: undefined
    property Component trailing: null
    property bool collapsible: false
    property bool collapsed: false
    property bool accent: false
    property bool toggles: false
    // Takes dropped tasks (the list wires the drop itself).
    property bool dropDestination: false
    readonly property bool dropHovered: drop.containsDrag
    // Explicit insets; negative for the defaults.
    property real insetLeft: -1
    property real insetTop: -1
    property real insetRight: -1
    property real insetBottom: -1

    readonly property bool defaultInsets: root.insetLeft < 0
    readonly property real padLeft: root.defaultInsets ? 20 : root.insetLeft
    readonly property real padRight: root.defaultInsets ? 20 : root.insetRight
    readonly property real padTop: root.defaultInsets ? (root.theme.compact ? 12 : 22) : root.insetTop
    readonly property real padBottom: root.defaultInsets ? 6 : root.insetBottom
    // Compact defaults pad only the main row vertically, not the trailing view.
    readonly property bool rowOnlyPadding: root.defaultInsets && root.theme.compact
    readonly property color tone: root.accent ? root.theme.accent : root.theme.inkTertiary
    readonly property string countText: LayoutRules.sectionCountLabel(root.count, root.countLabel)
    readonly property real countWidth: root.countText.length > 0
        ? LayoutRules.textWidth(root.theme.textFont("micro"), root.countText) : 0

    readonly property string accessibleLabel: root.toggles ? LayoutRules.sectionToggleLabel(root.title, root.collapsed)
                                                           : root.title

    signal toggled
    signal taskDropped(var drop)

    implicitHeight: root.rowOnlyPadding
        ? Math.max(mainRow.height + root.padTop + root.padBottom, trailingLoader.height)
        : mainRow.height + root.padTop + root.padBottom
    Accessible.role: root.toggles ? Accessible.Button : Accessible.Heading
    Accessible.name: root.accessibleLabel
    Accessible.onPressAction: if (root.toggles) root.toggled()
    // A header that folds its section is a keyboard stop; a plain one is only a heading.
    activeFocusOnTab: root.toggles
    Keys.onPressed: event => {
        if (root.toggles && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
                && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            root.toggled()
            event.accepted = true
        }
    }

    SelectableTile {
        anchors.fill: parent
        theme: root.theme
        radius: 8
        selected: root.dropDestination && drop.containsDrag
        visible: selected
    }

    Item {
        id: mainRow

        objectName: "sectionMainRow"
        x: root.padLeft
        y: root.padTop
        width: Math.max(0, root.width - root.padLeft - root.padRight - (trailingLoader.item ? trailingLoader.width : 0))
        height: Math.max(lead.height, capped.height)

        Row {
            id: lead

            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Text {
                objectName: "sectionChevron"
                visible: root.collapsible
                anchors.verticalCenter: parent.verticalCenter
                rightPadding: 4
                text: ControlIcons.icon(0xE353)
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 14
                color: root.tone
                rotation: root.collapsed ? -90 : 0

                Behavior on rotation {
                    enabled: !root.theme.reducedMotion

                    NumberAnimation { duration: 200 }
                }
            }
            Item {
                visible: root.accent
                width: 15
                height: 7
                anchors.verticalCenter: parent.verticalCenter

                Rectangle {
                    objectName: "sectionAccentDot"
                    width: 7
                    height: 7
                    radius: 3.5
                    color: "#E2725B"
                }
            }
            Text {
                visible: root.icon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                rightPadding: 8
                text: root.icon
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 16
                color: root.tone
            }
        }

        LeadingCappedRow {
            id: capped

            objectName: "sectionTitleRow"
            x: lead.width
            width: Math.max(0, mainRow.width - lead.width)
            anchors.verticalCenter: parent.verticalCenter
            reserve: LayoutRules.sectionTitleReserve(root.countWidth)

            Text {
                objectName: "sectionTitle"
                text: root.title.toUpperCase()
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: root.tone
                font: root.theme.textFont("sectionCaps")
            }
            Item {
                implicitHeight: countLabelText.implicitHeight

                Text {
                    id: countLabelText

                    objectName: "sectionCount"
                    visible: root.countText.length > 0
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.countText
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("micro")
                }
                Rectangle {
                    objectName: "sectionHairline"
                    x: (countLabelText.visible ? 8 + countLabelText.width : 0) + 10
                    width: Math.max(0, parent.width - x - 10)
                    height: 1
                    anchors.verticalCenter: parent.verticalCenter
                    color: root.theme.divider
                }
            }
        }
    }

    ComponentHost {
        id: trailingLoader

        // Above the header's toggle: a trailing control takes its own clicks.
        z: 1
        anchors.right: parent.right
        anchors.rightMargin: root.padRight
        y: root.rowOnlyPadding ? (root.height - height) / 2 : root.padTop + (mainRow.height - height) / 2
        component: root.trailing
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.toggles
        cursorShape: root.toggles ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.toggled()
    }

    FocusRing {
        theme: root.theme
        shown: root.activeFocus
    }

    DropArea {
        id: drop

        anchors.fill: parent
        enabled: root.dropDestination
        keys: ["quellory/task"]
        onDropped: event => root.taskDropped(event)
    }
}
