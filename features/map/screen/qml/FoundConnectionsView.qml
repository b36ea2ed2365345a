pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Connections
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// "Found": the connections the service found lately, each under the item it concerns, to open,
// confirm or reject; a short note when nothing was found.
Item {
    id: view

    required property FoundConnectionsModel model
    required property WindowTheme theme

    objectName: "foundView"

    Text {
        objectName: "foundLoading"
        visible: view.model.state === "loading"
        x: 20
        y: 16
        text: "Loading what Quellory found…"
        textFormat: Text.PlainText
        color: view.theme.inkTertiary
        font: view.theme.textFont("caption")
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Column {
        objectName: "foundError"
        visible: view.model.state === "error"
        anchors.centerIn: parent
        width: Math.min(view.width - 40, 420)
        spacing: 12

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.model.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: view.theme.inkSecondary
            font: view.theme.textFont("rowTitle")
        }
        ThemedButton {
            objectName: "foundRetry"
            theme: view.theme
            kind: "outlined"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            onClicked: view.model.retry()
        }
    }

    Flickable {
        id: scroller

        objectName: "foundScroller"
        anchors.fill: parent
        visible: view.model.state === "ready"
        contentWidth: width
        contentHeight: content.height + 88
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content

            x: 20
            y: 8
            width: Math.min(scroller.width - 40, scroller.width >= 880 ? 980 : 600)

            Column {
                objectName: "foundEmpty"
                visible: view.model.empty
                width: Math.min(content.width, 520)
                topPadding: 16
                spacing: 8

                Text {
                    width: parent.width
                    text: view.model.emptyHeading
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: view.theme.ink
                    font: view.theme.textFont("panelTitle", { weight: Font.Bold })
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    text: view.model.emptyText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: view.theme.inkSecondary
                    font: view.theme.textFont("rowTitle")
                }
            }

            Row {
                objectName: "foundHeading"
                visible: !view.model.empty
                bottomPadding: 6
                spacing: 8
                Accessible.role: Accessible.Heading
                Accessible.name: view.model.headingLabel

                Text {
                    objectName: "foundHeadingTitle"
                    text: view.model.heading
                    textFormat: Text.PlainText
                    color: view.theme.ink
                    font: view.theme.textFont("sectionCaps")
                }
                Text {
                    objectName: "foundCount"
                    visible: view.model.countLabel.length > 0
                    text: view.model.countLabel
                    textFormat: Text.PlainText
                    color: view.theme.inkTertiary
                    font: view.theme.textFont("sectionCaps")
                }
            }

            Text {
                objectName: "foundNoneNote"
                visible: !view.model.empty && view.model.noneNote.length > 0
                width: content.width
                topPadding: 8
                bottomPadding: 8
                text: view.model.noneNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: view.theme.inkTertiary
                font: view.theme.textFont("caption")
            }

            Repeater {
                model: view.model.groups

                delegate: Column {
                    id: group

                    required property var modelData

                    objectName: group.modelData.key
                    width: content.width
                    topPadding: 8

                    Pressable {
                        id: head

                        objectName: "foundHead:" + group.modelData.key
                        width: group.width
                        height: Math.max(44, headTexts.implicitHeight + 16)
                        theme: view.theme
                        borderRadius: 8
                        hoverColor: view.theme.surfaceSunken
                        label: group.modelData.label
                        tooltip: "Open " + group.modelData.title
                        onActivated: view.model.openHead(group.modelData.key)

                        Item {
                            width: head.width
                            height: head.height

                            Rectangle {
                                id: badge

                                x: 4
                                anchors.verticalCenter: parent.verticalCenter
                                width: 28
                                height: 28
                                radius: 6
                                color: Qt.alpha(group.modelData.color, 0.14)

                                Text {
                                    anchors.centerIn: parent
                                    text: view.theme.iconText(group.modelData.icon)
                                    textFormat: Text.PlainText
                                    font.family: view.theme.iconFontFamily
                                    font.pixelSize: 16
                                    color: group.modelData.color
                                }
                            }
                            Column {
                                id: headTexts

                                anchors.left: badge.right
                                anchors.leftMargin: 8
                                anchors.right: parent.right
                                anchors.rightMargin: 4
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 2

                                Text {
                                    width: headTexts.width
                                    text: group.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: view.theme.textFont("rowTitle", { weight: Font.Bold, strikeout: group.modelData.completed })
                                    color: group.modelData.completed ? view.theme.inkTertiary : view.theme.ink
                                }
                                Text {
                                    width: headTexts.width
                                    text: group.modelData.subtitle
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: view.theme.inkTertiary
                                    font: view.theme.textFont("micro")
                                }
                            }
                        }
                    }

                    Item {
                        width: group.width
                        height: matches.height

                        Rectangle {
                            x: 17
                            width: 1
                            height: matches.height
                            color: view.theme.divider
                        }
                        Column {
                            id: matches

                            x: 36
                            width: group.width - 36

                            Repeater {
                                model: group.modelData.rows

                                delegate: PossibleMatchRow {
                                    width: matches.width
                                    theme: view.theme
                                    onOpened: key => view.model.openMatch(key)
                                    onConfirmed: key => view.model.confirm(key)
                                    onRejected: key => view.model.reject(key)
                                }
                            }
                        }
                    }
                }
            }

            Item {
                visible: view.model.hasMore
                width: content.width
                height: 8
            }
            ThemedButton {
                objectName: "foundShowMore"
                visible: view.model.hasMore
                theme: view.theme
                kind: "outlined"
                busy: view.model.loadingMore
                text: "Show more possible matches"
                Accessible.name: "Show more possible matches"
                onClicked: view.model.showMore()
            }
        }
    }
}
