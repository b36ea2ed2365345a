pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Chat.Permissions
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Widgets

// The action permissions page: the header with Back to the settings at every width, then placeholder
// rows while the list loads, the error line when it failed, or the introduction and one heading per
// group with a row per action.
PageScaffold {
    id: root

    required property ActionPermissionsPageModel screen

    maxContentWidth: 720
    horizontalPadding: 16
    scrollView: list

    ScreenHeader {
        id: header

        objectName: "actionPermissionsHeader"
        width: parent.width
        theme: root.theme
        horizontalPadding: 0
        title: root.screen.title
        backFallback: "/settings"
        onBackRequested: root.screen.back()
    }

    Item {
        id: body

        anchors.fill: parent
        anchors.topMargin: header.height

        Column {
            objectName: "actionPermissionsLoading"
            visible: root.screen.state === "loading"
            y: 8
            width: body.width

            Repeater {
                model: root.screen.loadingSkeleton !== null ? [root.screen.loadingSkeleton] : []

                SkeletonList {
                    id: placeholder

                    required property SkeletonLoaderModel modelData

                    model: placeholder.modelData
                    theme: root.theme
                    count: 5
                    leading: "none"
                    titleWidth: Math.min(placeholder.width * 0.4, 220)

                    Binding {
                        target: placeholder.modelData
                        property: "reducedMotion"
                        value: root.theme.reducedMotion
                    }
                }
            }
        }

        Text {
            objectName: "actionPermissionsError"
            visible: root.screen.state === "error"
            anchors.centerIn: parent
            width: Math.min(parent.width, implicitWidth)
            text: root.screen.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: root.theme.textFont("bodyMedium")
            color: root.theme.ink
        }

        ListView {
            id: list

            objectName: "actionPermissionsList"
            visible: root.screen.state === "data"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.screen.rows

            delegate: Item {
                id: entry

                required property string key
                required property string kind
                required property string title
                required property var actionType
                required property var level

                width: list.width
                height: entry.kind === "intro" ? intro.implicitHeight
                        : entry.kind === "group" ? heading.implicitHeight : row.implicitHeight

                Text {
                    id: intro

                    objectName: "actionPermissionsIntro"
                    visible: entry.kind === "intro"
                    width: parent.width
                    topPadding: 8
                    bottomPadding: 8
                    text: entry.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("bodySmall")
                    color: root.theme.inkSecondary
                }

                Text {
                    id: heading

                    objectName: "permissionGroup_" + entry.title
                    visible: entry.kind === "group"
                    width: parent.width
                    topPadding: 16
                    bottomPadding: 4
                    text: entry.title
                    textFormat: Text.PlainText
                    font: root.theme.textFont("labelMedium", { weight: Font.Bold })
                    color: root.theme.ink
                }

                ActionPermissionRow {
                    id: row

                    objectName: "permissionRow_" + (entry.actionType ?? "")
                    visible: entry.kind === "action"
                    width: parent.width
                    theme: root.theme
                    actionLabel: entry.title
                    level: entry.level ?? "ask"
                    onLevelChosen: chosen => root.screen.choose(entry.actionType, chosen)
                }
            }
        }
    }
}
