pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell

// A titled, collapsible stretch of the sidebar or the drawer. The heading folds the content away;
// the content is whatever is placed inside.
Column {
    id: section

    required property string title
    required property ShellTheme theme
    property bool collapsed: false
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts
    default property alias content: body.data

    Item {
        objectName: "sectionHeading_" + section.title
        width: section.width
        height: 28

        Text {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: section.title
            font: section.fonts.sectionCaps
            color: section.theme.inkTertiary
        }

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 16
            // The font's chevron_right and expand_more glyphs.
            text: section.collapsed ? "\ue5cc" : "\ue5cf"
            color: section.theme.inkTertiary
            visible: heading.containsMouse
        }

        MouseArea {
            id: heading

            anchors.fill: parent
            hoverEnabled: true
            onClicked: section.collapsed = !section.collapsed
        }
    }

    Column {
        id: body

        width: section.width
        visible: !section.collapsed
    }
}
