pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Calendar.DatePage
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// "/dates/<date>": Back, then at most 720 wide the date's heading over a divider and, by the page's
// state, placeholder rows, the failure with its retry, the empty text or the date's items grouped by
// kind. While tasks are selected the selection bar runs the bulk actions over them.
PageScaffold {
    id: root

    scrollView: groups

    required property DatePageModel page


    BackIconButton {
        id: back

        x: 12
        y: 8
        theme: root.theme
        customAction: true
        onActivated: root.page.back()
    }

    Item {
        id: frame

        objectName: "datePageFrame"
        anchors.top: back.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 720)

        Row {
            id: heading

            x: 20
            y: 8
            spacing: 12

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.theme.iconText(0xF4BC)
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 28
                color: root.page.iconColor
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    objectName: "datePageTitle"
                    text: root.page.title
                    textFormat: Text.PlainText
                    font: root.theme.textFont("headlineSmall", { weight: Font.Bold })
                    color: root.theme.ink
                }
                Text {
                    objectName: "datePageSubtitle"
                    visible: text !== ""
                    text: root.page.subtitle
                    textFormat: Text.PlainText
                    font: root.theme.textFont("bodyMedium")
                    color: root.theme.inkSecondary
                }
            }
        }

        Rectangle {
            id: divider

            anchors.top: heading.bottom
            anchors.topMargin: 16
            width: frame.width
            height: 1
            color: root.theme.divider
        }

        Item {
            id: body

            anchors.top: divider.bottom
            anchors.bottom: parent.bottom
            width: frame.width

            SkeletonList {
                objectName: "dateLoading"
                visible: root.page.state === "loading"
                y: 12
                width: body.width
                count: 5
                leading: "circle"
                model: root.page.loading
                theme: root.theme
            }

            ErrorStateView {
                objectName: "dateFailed"
                visible: root.page.state === "failed"
                anchors.centerIn: parent
                width: Math.min(body.width - 48, 480)
                model: root.page.errorState as ErrorStateModel
                theme: root.theme
            }

            Column {
                objectName: "dateEmpty"
                visible: root.page.state === "empty"
                anchors.centerIn: parent
                spacing: 12

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.theme.iconText(0xF4BC)
                    textFormat: Text.PlainText
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 64
                    color: root.theme.inkMuted
                }
                Text {
                    objectName: "dateEmptyText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Nothing was created on this day"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("bodyLarge")
                    color: root.theme.inkSecondary
                }
            }

            ListView {
                id: groups

                objectName: "dateGroups"
                visible: root.page.state === "ready"
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.bottomMargin: bar.visible ? bar.height : 0
                clip: true
                model: root.page.groups
                spacing: 12
                topMargin: 12

                delegate: Column {
                    id: group

                    required property var modelData

                    objectName: "dateGroup_" + group.modelData.kind
                    width: groups.width

                    ListSectionHeader {
                        objectName: "dateGroupHeader_" + group.modelData.kind
                        width: group.width
                        theme: root.theme
                        title: group.modelData.label
                        icon: root.theme.iconText(group.modelData.glyph)
                        count: group.modelData.count
                    }

                    Repeater {
                        model: group.modelData.items

                        delegate: Rectangle {
                            id: row

                            required property var modelData
                            readonly property bool selecting: row.modelData.selectable && root.page.selection.selecting

                            objectName: "dateEntity_" + row.modelData.entityId
                            width: group.width
                            height: 40
                            radius: 8
                            color: rowMouse.containsMouse ? root.theme.hoverOverlay : "transparent"
                            Accessible.role: Accessible.Button
                            Accessible.name: row.modelData.title

                            MouseArea {
                                id: rowMouse

                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: mouse => root.page.activate(row.modelData.kind, row.modelData.entityId, mouse.modifiers)
                                onPressAndHold: root.page.longPress(row.modelData.kind, row.modelData.entityId)
                            }

                            Rectangle {
                                id: mark

                                objectName: "dateEntityMark_" + row.modelData.entityId
                                visible: row.selecting
                                x: 8
                                y: (row.height - height) / 2
                                width: visible ? 18 : 0
                                height: 18
                                radius: 9
                                color: row.modelData.selected ? root.theme.accent : "transparent"
                                border.width: 2
                                border.color: row.modelData.selected ? root.theme.accent : root.theme.border
                            }
                            Text {
                                x: mark.visible ? 36 : 8
                                y: (row.height - height) / 2
                                width: time.x - x - 12
                                text: row.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: root.theme.textFont("rowTitle")
                                color: root.theme.ink
                            }
                            Text {
                                id: time

                                x: row.width - width - 8
                                y: (row.height - height) / 2
                                text: row.modelData.time
                                textFormat: Text.PlainText
                                font: root.theme.textFont("caption", { features: { "tnum": 1 } })
                                color: root.theme.inkSecondary
                            }
                        }
                    }
                }
            }

            MultiSelectBar {
                id: bar

                objectName: "multiSelectBar"
                visible: root.page.selection.selecting
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                selection: root.page.selection
                theme: root.theme
            }
        }
    }
}
