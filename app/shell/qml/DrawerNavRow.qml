import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A navigation row of the drawer: the icon (the selected icon in the brand accent while selected) or
// a leading element, the label, and the count when one is given. The drawer closes itself before it
// follows `tapped`.
Item {
    id: row

    required property WindowTheme theme
    required property string label
    property string iconText: ""
    property string selectedIconText: iconText
    property string iconFont: ShellMetrics.iconFontFamily
    // Unset: the secondary ink.
    property color iconColor: "transparent"
    // Drawn mirrored (the caller decides: a mirrored glyph in a right-to-left layout).
    property bool mirrored: false
    property bool selected: false
    // Drawn when at least 1; `countText` is what is announced for it.
    property int count: 0
    property int overdueCount: 0
    property string countText: ""
    // Drawn in place of the icon, centred in its 18 x 18 box: "dot" (a saved filter's colour, filled
    // while selected) or "ring" (a project's progress ring at `ringFill`), in `leadingColor`.
    property string leading: ""
    property color leadingColor: "transparent"
    property real ringFill: 0
    property bool offersLongPress: false

    signal tapped
    signal longPressed

    implicitHeight: box.height + 2
    Accessible.role: Accessible.Button
    Accessible.name: row.label
    Accessible.description: row.count > 0 ? row.countText : ""
    Accessible.selected: row.selected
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
        anchors.fill: box
    }

    Rectangle {
        id: box

        x: 8
        y: 1
        width: row.width - 16
        height: Math.max(44, labelText.implicitHeight + 24)
        radius: 9
        color: row.selected ? row.theme.accentTint : "transparent"

        Item {
            id: mark

            x: 10
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter

            Text {
                anchors.centerIn: parent
                visible: row.leading === ""
                font.family: row.iconFont
                font.pixelSize: 18
                text: row.selected ? row.selectedIconText : row.iconText
                textFormat: Text.PlainText
                color: row.selected ? row.theme.primary
                     : row.iconColor.a > 0 ? row.iconColor : row.theme.inkSecondary
                transform: Scale {
                    origin.x: 9
                    xScale: row.mirrored ? -1 : 1
                }
            }

            Rectangle {
                anchors.centerIn: parent
                visible: row.leading === "dot"
                width: 8
                height: 8
                radius: 4
                color: row.selected ? row.leadingColor : "transparent"
                border.color: row.leadingColor
                border.width: row.selected ? 0 : 1.5
            }

            ProjectProgressRing {
                anchors.centerIn: parent
                visible: row.leading === "ring"
                size: 12
                fill: row.ringFill
                tint: row.selected ? row.theme.primary : row.leadingColor
            }
        }

        Text {
            id: labelText

            anchors.left: mark.right
            anchors.leftMargin: 12
            anchors.right: countLabel.visible ? countLabel.left : parent.right
            anchors.rightMargin: countLabel.visible ? 8 : 10
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: row.theme.textFont("rowTitle", { weight: row.selected ? Font.Bold : Font.Medium })
            color: row.theme.ink
        }

        Text {
            id: countLabel

            objectName: "drawerRowCount"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: row.count > 0
            text: row.count
            textFormat: Text.PlainText
            font: row.theme.textFont("caption")
            color: row.selected || row.overdueCount > 0 ? row.theme.accent : row.theme.inkTertiary
        }

        MouseArea {
            anchors.fill: parent
            onClicked: row.tapped()
            onPressAndHold: if (row.offersLongPress) row.longPressed()
        }
    }
}
