pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Import
import Quellory.Settings.Kit
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One group of notices: a header button with the title, a count badge and a chevron, then, while
// open, one row per notice and "Show all N" past the first 20.
Column {
    id: root

    required property WindowTheme theme
    required property ImportScreenModel screen
    property var group: ({})
    readonly property bool open: root.group.open === true
    readonly property int motion: root.theme.reducedMotion ? 0 : 180

    spacing: 8

    Rectangle {
        id: header

        objectName: "importNoticeHeader_" + root.group.group
        width: root.width
        height: 40
        radius: 8
        color: headerMouse.containsMouse ? root.theme.subtleTint : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: root.group.accessibleName
        Accessible.checkable: true
        Accessible.checked: root.open
        Accessible.onPressAction: root.screen.toggleNoticeGroup(root.group.group)
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                root.screen.toggleNoticeGroup(root.group.group)
                event.accepted = true
            }
        }

        FocusRing { theme: root.theme; shown: header.activeFocus }

        SpokenText {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.group.title
            textFormat: Text.PlainText
            font: root.theme.textFont("bodyMedium")
            color: root.theme.ink
        }
        Rectangle {
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: badge.implicitWidth + 12
            height: 20
            radius: 10
            color: root.theme.subtleTint

            SpokenText {
                id: badge
                anchors.centerIn: parent
                text: root.group.badge
                textFormat: Text.PlainText
                font: root.theme.textFont("caption")
                color: root.theme.inkSecondary
            }
        }
        SettingsIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            icon: "expand_more"
            size: 20
            rotation: root.open ? 180 : 0

            Behavior on rotation {
                NumberAnimation { duration: root.motion; easing.type: Easing.Bezier; easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1] }
            }
        }
        MouseArea {
            id: headerMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.screen.toggleNoticeGroup(root.group.group)
        }
    }

    Column {
        width: root.width
        spacing: 10
        visible: root.open
        clip: true

        Repeater {
            model: root.open ? root.group.rows : []

            Column {
                id: row

                required property var modelData

                x: 8
                width: root.width - 16
                spacing: 2

                SpokenText {
                    width: row.width
                    visible: row.modelData.subject.length > 0
                    text: row.modelData.subject
                    textFormat: Text.PlainText
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("bodyMedium")
                    color: root.theme.ink
                }
                SpokenText {
                    width: row.width
                    text: row.modelData.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
            }
        }

        ImportButton {
            objectName: "importShowAll_" + root.group.group
            visible: root.group.showAllLabel.length > 0
            theme: root.theme
            filled: false
            text: root.group.showAllLabel
            onClicked: root.screen.showAllNotices(root.group.group)
        }
    }
}
