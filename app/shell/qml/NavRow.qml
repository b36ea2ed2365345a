import QtQuick
import Quellory.Ui.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One destination entry of the wide sidebar: icon, label and count. The selected entry shows its
// selected icon in the brand accent, a bold label on the accent tint and a bar in the brand accent at
// the sidebar's edge. A tap is reported through `tapped`.
Item {
    id: row

    required property var entry
    required property WindowTheme theme
    // Whether the row is drawn selected; rows whose entries do not say are given it.
    property bool active: entry.active === true
    readonly property int badgeCount: entry.badgeCount ?? 0
    readonly property int overdueCount: entry.overdueCount ?? 0

    signal tapped

    objectName: "navRow_" + entry.destination
    implicitHeight: box.height + 2
    Accessible.role: Accessible.Button
    Accessible.name: (row.active ? row.entry.selectedSemanticLabel : row.entry.semanticLabel) ?? row.entry.label
    Accessible.selected: row.active
    activeFocusOnTab: true
    Accessible.onPressAction: row.tapped()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            row.tapped();
            event.accepted = true;
        }
    }

    FocusRing {
        theme: row.theme
        shown: row.activeFocus
    }

    // 12 px in from the list on either side (the list itself stands 8 in).
    Rectangle {
        id: box

        x: 4
        y: 1
        width: row.width - 8
        height: Math.max(16, labelText.implicitHeight) + 14
        radius: 9
        color: row.active ? row.theme.accentTint : (mouse.containsMouse ? row.theme.hoverOverlay : "transparent")

        // Only its right corners are rounded: the left ones are clipped away.
        Item {
            objectName: "navSelectionBar"
            visible: row.active
            x: -12
            y: 8
            width: 3
            height: box.height - 16
            clip: true

            Rectangle {
                x: -2
                width: 5
                height: parent.height
                radius: 2
                color: row.theme.primary
            }
        }

        Text {
            id: icon

            x: 10
            width: 16
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 16
            text: row.active ? row.entry.selectedIconText : row.entry.iconText
            textFormat: Text.PlainText
            color: row.active ? row.theme.primary : row.theme.inkSecondary
            transform: Scale {
                origin.x: icon.width / 2
                xScale: row.entry.mirrored && Qt.application.layoutDirection === Qt.RightToLeft ? -1 : 1
            }
        }

        Text {
            id: labelText

            anchors.left: icon.right
            anchors.leftMargin: 10
            anchors.right: badge.visible ? badge.left : parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: row.entry.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: row.theme.textFont("rowTitle", { weight: row.active ? Font.Bold : Font.Medium })
            color: row.active ? row.theme.ink : row.theme.inkSoft
        }

        // The count, in the accent while selected or while some of it is overdue.
        Text {
            id: badge

            objectName: "navRowCount"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: row.badgeCount > 0
            leftPadding: 4
            text: row.badgeCount
            textFormat: Text.PlainText
            font: row.theme.textFont("caption")
            color: row.active || row.overdueCount > 0 ? row.theme.accent : row.theme.inkTertiary
            Accessible.name: row.entry.badgeText ?? ""
        }

        MouseArea {
            id: mouse

            anchors.fill: parent
            hoverEnabled: true
            onClicked: row.tapped()
        }
    }
}
