pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Archived
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// An archived-items page or the trash: the list page with its rows and their leading marks (icon
// tile, initials tile or colour dot), the header's text action, or only the error state.
Item {
    id: root

    required property ArchivedPageViewModel screen
    required property WindowTheme theme

    ArchiveListPage {
        objectName: "archivedPage"
        anchors.fill: parent
        visible: root.screen.state !== "error"
        model: root.screen.page
        theme: root.theme
        skeletonModel: root.screen.skeleton
        trailingHeader: root.screen.headerAction.length > 0 ? headerAction : null
        onBackRequested: root.screen.back()

        rowDelegate: ArchiveItemRow {
            id: row

            required property int index
            readonly property var entry: root.screen.rowAt(row.index)

            objectName: "archivedRow" + row.index
            controller: row.entry.controller as ArchiveItemRowViewModel
            theme: root.theme
            leading: Component {
                // Its implicit size is what the row's host lays out by.
                Item {
                    implicitWidth: 36
                    implicitHeight: 36

                    Rectangle {
                        objectName: "archivedRowTile"
                        visible: row.entry.icon.length > 0 || row.entry.initials.length > 0
                        anchors.fill: parent
                        radius: 8
                        color: root.theme.subtleTint

                        Text {
                            anchors.centerIn: parent
                            visible: row.entry.icon.length > 0
                            text: row.entry.icon
                            textFormat: Text.PlainText
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 16
                            color: root.theme.inkMuted
                        }

                        Text {
                            anchors.centerIn: parent
                            visible: row.entry.icon.length === 0
                            text: row.entry.initials
                            textFormat: Text.PlainText
                            font: root.theme.textFont("micro", { weight: Font.Medium })
                            color: root.theme.inkSecondary
                        }
                    }

                    Rectangle {
                        objectName: "archivedRowDot"
                        visible: row.entry.icon.length === 0 && row.entry.initials.length === 0
                        anchors.centerIn: parent
                        width: 12
                        height: 12
                        radius: 6
                        color: row.entry.dotColor.length > 0 ? row.entry.dotColor : root.theme.inkMuted
                    }
                }
            }
        }
    }

    Component {
        id: headerAction

        CompactButton {
            objectName: "archivedHeaderAction"
            theme: root.theme
            padding: 8
            accessibilityLabel: root.screen.headerAction
            onClicked: root.screen.runHeaderAction()

            Text {
                text: root.screen.headerAction
                textFormat: Text.PlainText
                font: root.theme.textFont("labelLarge")
                color: root.theme.accent
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: root.screen.state === "error"
        color: root.theme.background

        ErrorStateView {
            objectName: "archivedError"
            anchors.fill: parent
            model: root.screen.errorState
            theme: root.theme
        }
    }
}
