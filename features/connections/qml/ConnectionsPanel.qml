pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Connections
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The compact list of one item's connections: the items that link to it, the items it links to
// and its structure, or a short empty state while it has none; then "Add connection".
Column {
    id: panel

    required property ConnectionsPanelModel model
    required property WindowTheme theme

    objectName: "connectionsPanel"
    // The host sets the width; until then the rows, which take the panel's width, have none.
    width: 0
    spacing: 0

    // The empty state.
    Column {
        objectName: "connectionsEmpty"
        visible: panel.model.empty
        width: panel.width
        topPadding: 12
        bottomPadding: 12
        spacing: 4

        Row {
            spacing: 6

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: panel.theme.iconText(0xF157)
                textFormat: Text.PlainText
                font.family: panel.theme.iconFontFamily
                font.pixelSize: 14
                color: panel.theme.inkTertiary
            }
            Text {
                text: "No connections yet"
                textFormat: Text.PlainText
                color: panel.theme.ink
                font: panel.theme.textFont("rowTitle", { weight: Font.DemiBold })
            }
        }
        Text {
            width: panel.width
            text: "Mention it in a note or task and the link shows up here."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: panel.theme.inkSecondary
            font: panel.theme.textFont("bodySmall")
        }
    }

    // The possible matches: what the service thinks may be related, to confirm or reject.
    Column {
        id: possible

        objectName: "possibleMatches"
        visible: !panel.model.empty
        width: panel.width

        PanelLoadingBars {
            visible: panel.model.possibleState === "loading"
            theme: panel.theme
            noun: "possible matches"
        }

        PanelErrorRow {
            objectName: "possibleError"
            visible: panel.model.possibleState === "error"
            width: panel.width
            theme: panel.theme
            message: "Couldn't load possible matches."
            onRetry: panel.model.retryPossible()
        }

        Column {
            visible: panel.model.possibleState === "ready" && panel.model.possibleRows.length > 0
            width: panel.width
            bottomPadding: 12

            SectionTitle {
                objectName: "possibleHeading"
                theme: panel.theme
                title: "Possibly related"
                count: String(panel.model.possibleTotal)
                Accessible.name: panel.model.possibleHeadingLabel
            }

            Repeater {
                model: panel.model.possibleRows

                delegate: PossibleMatchRow {
                    width: panel.width
                    theme: panel.theme
                    onOpened: key => panel.model.open(key)
                    onConfirmed: key => panel.model.confirmMatch(key)
                    onRejected: key => panel.model.rejectMatch(key)
                }
            }

            PanelLoadingBars {
                visible: panel.model.allPossibleState === "loading"
                theme: panel.theme
                noun: "more possible matches"
            }

            PanelErrorRow {
                objectName: "allPossibleError"
                visible: panel.model.allPossibleState === "error"
                width: panel.width
                theme: panel.theme
                message: "Couldn't load the rest of the possible matches."
                onRetry: panel.model.retryAllPossible()
            }

            Pressable {
                objectName: "showMorePossible"
                visible: panel.model.allPossibleHasMore
                theme: panel.theme
                width: Math.max(44, morePossibleText.implicitWidth + 16)
                height: 44
                borderRadius: 8
                hoverColor: panel.theme.surfaceSunken
                label: "Show more possible matches"
                onActivated: panel.model.showMorePossible()

                Text {
                    id: morePossibleText

                    text: "Show more"
                    textFormat: Text.PlainText
                    color: panel.theme.accent
                    font: panel.theme.textFont("labelLarge")
                }
            }

            Pressable {
                objectName: "possibleToggle"
                visible: panel.model.possibleToggleText.length > 0
                theme: panel.theme
                width: Math.max(44, toggleText.implicitWidth + 16)
                height: 44
                borderRadius: 8
                hoverColor: panel.theme.surfaceSunken
                label: panel.model.possibleToggleLabel
                onActivated: panel.model.togglePossible()

                Text {
                    id: toggleText

                    text: panel.model.possibleToggleText
                    textFormat: Text.PlainText
                    color: panel.theme.accent
                    font: panel.theme.textFont("labelLarge")
                }
            }
        }
    }

    // "Links to this item".
    Column {
        objectName: "incomingLinks"
        visible: !panel.model.empty
        width: panel.width

        PanelLoadingBars {
            visible: panel.model.incomingState === "loading"
            theme: panel.theme
            noun: "links to this item"
            firstWidth: 150
            secondWidth: 118
            padding: 8
        }

        PanelErrorRow {
            objectName: "incomingError"
            visible: panel.model.incomingState === "error"
            width: panel.width
            theme: panel.theme
            padding: 8
            message: "Couldn't load incoming links."
            onRetry: panel.model.retryIncoming()
        }

        Column {
            visible: panel.model.incomingState === "ready"
                && (panel.model.incomingRows.length > 0 || panel.model.incomingHasMore)
            width: panel.width
            bottomPadding: 12
            spacing: 0

            SectionTitle {
                objectName: "incomingHeading"
                theme: panel.theme
                title: "Links to this item"
                count: panel.model.incomingCount
            }

            Item { width: 1; height: 4 }

            Repeater {
                model: panel.model.incomingRows

                delegate: LinkRow {
                    required property var modelData

                    width: panel.width
                    theme: panel.theme
                    row: modelData
                    onOpened: key => panel.model.open(key)
                    onActionsRequested: (key, anchor) => panel.model.openActions(key, anchor)
                }
            }

            Pressable {
                id: showMore

                objectName: "showMoreIncoming"
                visible: panel.model.incomingHasMore
                enabled: !panel.model.loadingMoreIncoming
                theme: panel.theme
                width: Math.max(44, showMoreRow.width + 16)
                height: 44
                borderRadius: 8
                hoverColor: panel.theme.surfaceSunken
                label: "Show more links to this item"
                onActivated: panel.model.showMoreIncoming()

                // The button's content box centres it.
                Row {
                    id: showMoreRow

                    spacing: 8

                    Text {
                        text: "Show more"
                        textFormat: Text.PlainText
                        color: panel.theme.accent
                        font: panel.theme.textFont("labelLarge")
                    }
                    Rectangle {
                        visible: panel.model.loadingMoreIncoming
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        radius: 6
                        color: "transparent"
                        border.width: 2
                        border.color: panel.theme.accent
                    }
                }
            }
        }
    }

    // "Linked items" and "Structure".
    Column {
        objectName: "linkedItems"
        visible: !panel.model.empty
        width: panel.width

        PanelLoadingBars {
            visible: panel.model.linksState === "loading"
            theme: panel.theme
            noun: "connections"
        }

        PanelErrorRow {
            objectName: "linksError"
            visible: panel.model.linksState === "error"
            width: panel.width
            theme: panel.theme
            message: "Couldn't load connections."
            onRetry: panel.model.retryLinks()
        }

        Text {
            objectName: "moreLinksNote"
            visible: panel.model.linksHaveMore
            width: panel.width
            bottomPadding: 8
            text: "More connections exist than are shown in this compact list."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: panel.theme.inkTertiary
            font: panel.theme.textFont("bodySmall")
        }

        Column {
            visible: panel.model.linkedRows.length > 0
            width: panel.width
            bottomPadding: 12

            SectionTitle {
                objectName: "linkedHeading"
                theme: panel.theme
                title: "Linked items"
                count: String(panel.model.linkedRows.length)
            }

            Item { width: 1; height: 4 }

            Repeater {
                model: panel.model.linkedRows

                delegate: LinkRow {
                    required property var modelData

                    width: panel.width
                    theme: panel.theme
                    row: modelData
                    onOpened: key => panel.model.open(key)
                    onActionsRequested: (key, anchor) => panel.model.openActions(key, anchor)
                }
            }
        }

        // The structure section starts collapsed each time it is made.
        Column {
            id: structure

            property bool expanded: false

            objectName: "structureSection"
            visible: panel.model.structureCount > 0
            width: panel.width

            Pressable {
                id: structureHeader

                objectName: "structureHeader"
                width: structure.width
                height: 44
                theme: panel.theme
                borderRadius: 8
                hoverColor: Qt.alpha(panel.theme.ink, 0.03)
                label: panel.model.structureAccessibleLabel
                Accessible.checkable: true
                Accessible.checked: structure.expanded
                onActivated: structure.expanded = !structure.expanded

                Item {
                    width: structureHeader.width
                    height: structureHeader.height

                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: panel.theme.iconText(0xF091)
                            textFormat: Text.PlainText
                            font.family: panel.theme.iconFontFamily
                            font.pixelSize: 14
                            color: panel.theme.inkTertiary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Structure"
                            textFormat: Text.PlainText
                            color: panel.theme.ink
                            font: panel.theme.textFont("labelLarge")
                        }
                        CountPill {
                            anchors.verticalCenter: parent.verticalCenter
                            theme: panel.theme
                            text: String(panel.model.structureCount)
                        }
                    }

                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: "⌄"
                        textFormat: Text.PlainText
                        color: panel.theme.inkSecondary
                        font: panel.theme.textFont("titleMedium")
                        rotation: structure.expanded ? 180 : 0

                        Behavior on rotation {
                            NumberAnimation { duration: panel.theme.reducedMotion ? 0 : 180 }
                        }
                    }
                }
            }

            Item {
                objectName: "structureBody"
                width: structure.width
                height: structure.expanded ? groups.implicitHeight + 8 : 0
                clip: true

                Behavior on height {
                    NumberAnimation {
                        duration: panel.theme.reducedMotion ? 0 : 180
                        easing.type: Easing.Bezier
                        easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1]
                    }
                }

                Column {
                    id: groups

                    width: structure.width

                    Repeater {
                        model: panel.model.structureGroups

                        delegate: Column {
                            id: group

                            required property var modelData

                            width: structure.width

                            Row {
                                topPadding: 8
                                spacing: 4

                                Text {
                                    text: panel.theme.iconText(group.modelData.icon)
                                    textFormat: Text.PlainText
                                    font.family: panel.theme.iconFontFamily
                                    font.pixelSize: 14
                                    color: group.modelData.color
                                }
                                Text {
                                    text: group.modelData.heading
                                    textFormat: Text.PlainText
                                    color: panel.theme.inkTertiary
                                    font: panel.theme.textFont("labelSmall")
                                }
                            }

                            Repeater {
                                model: group.modelData.rows

                                delegate: LinkRow {
                                    required property var modelData

                                    width: structure.width
                                    theme: panel.theme
                                    row: modelData
                                    showsActions: false
                                    onOpened: key => panel.model.open(key)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // Links the item to any other by hand; shown whether or not it has connections.
    Pressable {
        id: addConnection

        objectName: "addConnection"
        visible: panel.model.canAddConnection
        theme: panel.theme
        width: Math.max(44, addRow.width + 16)
        height: 44
        borderRadius: 8
        hoverColor: panel.theme.surfaceSunken
        label: "Add connection"
        onActivated: panel.model.addConnection()

        Row {
            id: addRow

            spacing: 6

            Text {
                height: addLabel.implicitHeight
                verticalAlignment: Text.AlignVCenter
                text: ControlIcons.add
                textFormat: Text.PlainText
                font.family: panel.theme.iconFontFamily
                font.pixelSize: 16
                color: panel.theme.accent
            }
            Text {
                id: addLabel

                text: "Add connection"
                textFormat: Text.PlainText
                color: panel.theme.accent
                font: panel.theme.textFont("labelLarge")
            }
        }
    }
}
