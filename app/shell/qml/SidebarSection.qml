pragma ComponentBehavior: Bound

import QtQuick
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

    signal collapseRequested(bool nowCollapsed)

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
            anchors.right: parent.right
            anchors.rightMargin: 14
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
    }

    Column {
        id: body

        width: section.width
        visible: !section.shownCollapsed
    }
}
