pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.App.Shell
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

    onCollapsedChanged: shownCollapsed = collapsed

    Item {
        objectName: "sectionHeading_" + section.title
        width: section.width
        height: 28

        Text {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: section.title
            textFormat: Text.PlainText
            font: section.fonts.sectionCaps
            color: section.theme.inkTertiary
        }

        Text {
            anchors.right: action.visible ? action.left : parent.right
            anchors.rightMargin: action.visible ? 4 : 14
            anchors.verticalCenter: parent.verticalCenter
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 16
            // The font's chevron_right and expand_more glyphs.
            text: section.shownCollapsed ? "\ue5cc" : "\ue5cf"
            textFormat: Text.PlainText
            color: section.theme.inkTertiary
            visible: heading.containsMouse
        }

        MouseArea {
            id: heading

            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                section.shownCollapsed = !section.shownCollapsed;
                section.collapseRequested(section.shownCollapsed);
            }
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
            Accessible.role: Accessible.Button
            Accessible.name: section.actionLabel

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

    Column {
        id: body

        width: section.width
        visible: !section.shownCollapsed
    }
}
