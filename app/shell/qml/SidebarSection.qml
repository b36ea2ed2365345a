pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.App.Shell
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// A titled, collapsible stretch of the sidebar or the drawer. The heading folds the content away;
// the content is whatever is placed inside.
Column {
    id: section

    required property string title
    required property WindowTheme theme
    // The stored flag (the sidebar configuration's entry for this section). A tap folds or unfolds at
    // once and asks for the new value to be stored; a later change of the stored flag (another window,
    // the service, a refused save) is adopted.
    property bool collapsed: false
    // What is shown now: the stored flag, or the user's tap until the stored flag changes.
    property bool shownCollapsed: collapsed
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts
    default property alias content: body.data
    // A trailing button in the heading (its glyph and its label, also the tooltip); none while the
    // label is empty.
    property string actionIconText: ""
    property string actionLabel: ""

    signal collapseRequested(bool nowCollapsed)
    signal actionTriggered

    // A stored change adopted from elsewhere jumps; only a tap here animates.
    onCollapsedChanged: {
        section.animating = false;
        section.shownCollapsed = section.collapsed;
    }

    // How open the body is drawn: 1 expanded, 0 collapsed; the body slides shut upwards.
    property real openFactor: shownCollapsed ? 0 : 1
    property bool animating: false

    Behavior on openFactor {
        enabled: section.animating && !section.theme.reducedMotion

        NumberAnimation {
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }

    function toggle() {
        section.animating = true;
        section.shownCollapsed = !section.shownCollapsed;
        section.collapseRequested(section.shownCollapsed);
    }

    // Enter and Space press a focused heading or its action.
    function activationKey(event) {
        return (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
               && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space);
    }

    Item {
        id: headingRow

        objectName: "sectionHeading_" + section.title
        width: section.width
        height: 28
        // The heading folds its section: a keyboard stop announced by what a press will do.
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: LayoutRules.sectionToggleLabel(section.title, section.shownCollapsed)
        Accessible.onPressAction: section.toggle()
        Keys.onPressed: event => {
            if (section.activationKey(event)) {
                section.toggle();
                event.accepted = true;
            }
        }

        Rectangle {
            x: 4
            width: parent.width - 8
            height: parent.height
            radius: 6
            color: heading.containsMouse ? section.theme.hoverOverlay : "transparent"
            border.width: headingRow.activeFocus ? 2 : 0
            border.color: section.theme.accent
        }

        Text {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: section.title.toUpperCase()
            textFormat: Text.PlainText
            font: section.fonts.sectionCaps
            color: section.theme.inkTertiary
        }

        Text {
            anchors.right: action.visible ? action.left : parent.right
            anchors.rightMargin: action.visible ? 4 : 14
            anchors.verticalCenter: parent.verticalCenter
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 14
            // The font's chevron_right and expand_more glyphs.
            text: section.shownCollapsed ? "\ue5cc" : "\ue5cf"
            textFormat: Text.PlainText
            color: section.theme.inkTertiary
        }

        MouseArea {
            id: heading

            anchors.fill: parent
            hoverEnabled: true
            onClicked: section.toggle()
        }

        Rectangle {
            id: action

            objectName: "sectionAction_" + section.title
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 6
            visible: section.actionLabel !== ""
            color: actionMouse.containsMouse ? section.theme.hoverOverlay : "transparent"
            border.width: action.activeFocus ? 2 : 0
            border.color: section.theme.accent
            activeFocusOnTab: action.visible
            Accessible.role: Accessible.Button
            Accessible.name: section.actionLabel
            Accessible.onPressAction: section.actionTriggered()
            Keys.onPressed: event => {
                if (section.activationKey(event)) {
                    section.actionTriggered();
                    event.accepted = true;
                }
            }

            Text {
                anchors.centerIn: parent
                font.family: ShellMetrics.iconFontFamily
                font.pixelSize: 14
                text: section.actionIconText
                textFormat: Text.PlainText
                color: section.theme.inkTertiary
            }

            MouseArea {
                id: actionMouse

                anchors.fill: parent
                hoverEnabled: true
                onClicked: section.actionTriggered()
            }

            ToolTip.visible: actionMouse.containsMouse
            ToolTip.text: section.actionLabel
        }
    }

    Item {
        objectName: "sectionBody_" + section.title
        width: section.width
        height: body.implicitHeight * section.openFactor
        visible: section.openFactor > 0
        clip: true

        Column {
            id: body

            width: section.width
        }
    }
}
