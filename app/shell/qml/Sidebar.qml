pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.App.Shell

// The wide window's navigation column: collapse button, search entry, the destination rows above
// the divider and under "Views", and the footer's buttons. Rows, badges and taps are the model's.
Rectangle {
    id: sidebar

    required property SidebarModel model
    required property ShellFrameModel frame
    required property ShellTheme theme
    // The theme\'s text styles by name.
    readonly property var fonts: theme.fonts

    objectName: "sidebar"
    width: ShellMetrics.sidebarWidth
    color: theme.surfaceSunken

    component IconButton: Rectangle {
        id: button

        required property string iconText
        required property string tooltip
        property bool selected: false
        property color iconColor: selected ? sidebar.theme.primary : sidebar.theme.inkSecondary

        signal tapped

        width: sidebar.theme.rowHeight
        height: width
        radius: 6
        color: hover.containsMouse ? sidebar.theme.hoverOverlay : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: tooltip

        Text {
            anchors.centerIn: parent
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 18
            text: button.iconText
            color: button.iconColor
        }

        MouseArea {
            id: hover

            anchors.fill: parent
            hoverEnabled: true
            onClicked: button.tapped()
        }

        ToolTip.visible: hover.containsMouse
        ToolTip.text: tooltip
    }

    Column {
        id: header

        width: parent.width
        topPadding: 4

        Item {
            width: parent.width
            height: sidebar.theme.rowHeight + 4

            IconButton {
                objectName: "collapseButton"
                anchors.right: parent.right
                anchors.rightMargin: 10
                visible: sidebar.frame.offersSidebarToggle
                iconText: ShellMetrics.collapseIcon
                tooltip: sidebar.model.collapseTooltip
                onTapped: sidebar.frame.toggleSidebar()
            }
        }

        Rectangle {
            objectName: "searchEntry"
            x: 10
            width: parent.width - 20
            height: sidebar.theme.rowHeight
            radius: 6
            color: sidebar.theme.surface
            border.color: sidebar.theme.border
            Accessible.role: Accessible.Button
            Accessible.name: sidebar.model.searchTooltip

            Text {
                id: searchIcon

                x: 8
                anchors.verticalCenter: parent.verticalCenter
                font.family: ShellMetrics.iconFontFamily
                font.pixelSize: 16
                text: ShellMetrics.searchIcon
                color: sidebar.theme.inkTertiary
            }

            Text {
                anchors.left: searchIcon.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: sidebar.model.searchText
                font: sidebar.fonts.bodyMedium
                color: sidebar.theme.inkTertiary
            }

            MouseArea {
                anchors.fill: parent
                onClicked: sidebar.model.openSearch()
            }
        }

        Item {
            width: 1
            height: 8
        }
    }

    Flickable {
        id: list

        anchors.top: header.bottom
        anchors.bottom: footerDivider.top
        width: parent.width
        clip: true
        contentHeight: rows.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows

            x: 8
            width: list.width - 16
            spacing: 1

            Repeater {
                model: sidebar.model.topRows

                delegate: NavRow {
                    required property var modelData

                    width: rows.width
                    entry: modelData
                    theme: sidebar.theme
                    onTapped: sidebar.model.openDestination(modelData.destination)
                }
            }

            Item {
                width: rows.width
                height: 17

                Rectangle {
                    x: 8
                    y: 8
                    width: parent.width - 16
                    height: 1
                    color: sidebar.theme.divider
                }
            }

            Text {
                leftPadding: 10
                topPadding: 4
                bottomPadding: 4
                text: sidebar.model.viewsTitle
                font: sidebar.fonts.sectionCaps
                color: sidebar.theme.inkTertiary
            }

            Repeater {
                model: sidebar.model.viewRows

                delegate: NavRow {
                    required property var modelData

                    width: rows.width
                    entry: modelData
                    theme: sidebar.theme
                    onTapped: sidebar.model.openDestination(modelData.destination)
                }
            }
        }
    }

    Rectangle {
        id: footerDivider

        anchors.bottom: footer.top
        width: parent.width
        height: 1
        color: sidebar.theme.divider
    }

    Row {
        id: footer

        objectName: "sidebarFooter"
        anchors.bottom: parent.bottom
        x: 12
        width: parent.width - 24
        topPadding: 8
        bottomPadding: 8
        spacing: 8

        Repeater {
            model: sidebar.model.footerRows

            delegate: IconButton {
                required property var modelData

                objectName: "footerButton_" + modelData.destination
                selected: modelData.active
                iconText: selected ? modelData.selectedIconText : modelData.iconText
                tooltip: modelData.tooltip
                onTapped: sidebar.model.openDestination(modelData.destination)
            }
        }
    }
}
