pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Connections
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// What the panel beside the map says about the selected item: its header with "Open item" and
// "Close (Esc)", its established neighbours grouped by kind, its possible matches (five until
// unfolded) and, while its connections have a further page, "Load more relationships".
Item {
    id: detail

    required property ConnectionsGraphScreenModel screen
    required property WindowTheme theme

    readonly property color kindColor: detail.screen.selectedColor

    objectName: "graphSidePanel"

    Rectangle {
        anchors.fill: parent
        color: detail.theme.surface
    }
    // The line along the edge that faces the map, and the kind's colour beside it.
    Rectangle {
        width: 1
        height: parent.height
        color: detail.theme.divider
    }
    Rectangle {
        x: 1
        width: 2
        height: parent.height
        color: Qt.alpha(detail.kindColor, 0.3)
    }

    Item {
        id: header

        x: 3
        width: detail.width - 3
        height: headerRow.height + 28

        Row {
            id: headerRow

            x: 20
            y: 16
            width: header.width - 32
            spacing: 12

            Rectangle {
                width: 36
                height: 36
                radius: 8
                color: Qt.alpha(detail.kindColor, 0.15)

                Text {
                    anchors.centerIn: parent
                    text: detail.theme.iconText(detail.screen.selectedIcon)
                    textFormat: Text.PlainText
                    font.family: detail.theme.iconFontFamily
                    font.pixelSize: 20
                    color: detail.kindColor
                }
            }
            Column {
                width: headerRow.width - 36 - closeButton.width - (openButton.visible ? openButton.width + 12 : 0) - 24
                spacing: 2

                Text {
                    objectName: "graphSelectedTitle"
                    width: parent.width
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: detail.screen.selectedTitle
                    textFormat: Text.PlainText
                    color: detail.theme.ink
                    font: detail.theme.textFont("titleLarge", { weight: Font.Bold })
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "graphSelectedSubtitle"
                    width: parent.width
                    elide: Text.ElideRight
                    text: detail.screen.selectedSubtitle
                    textFormat: Text.PlainText
                    color: detail.theme.inkSecondary
                    font: detail.theme.textFont("micro")
                }
            }
            MapToolbarButton {
                id: openButton

                objectName: "graphOpenItem"
                visible: detail.screen.canOpenSelected
                theme: detail.theme
                icon: 0xE89E
                active: true
                tooltip: "Open item"
                onActivated: detail.screen.openSelectedPage()
            }
            MapToolbarButton {
                id: closeButton

                objectName: "graphCloseDetail"
                theme: detail.theme
                icon: 0xF647
                active: true
                tooltip: "Close (Esc)"
                onActivated: detail.screen.closeDetail()
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: header.width
            height: 1
            color: detail.theme.divider
        }
    }

    Flickable {
        id: body

        objectName: "graphPanelList"
        x: 3
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: detail.width - 3
        clip: true
        contentWidth: width
        contentHeight: content.height + 24
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { theme: detail.theme }
        // Scrolled to its end, the list asks for the item's next page of relationships.
        onAtYEndChanged: {
            if (body.atYEnd && body.contentHeight > body.height && detail.screen.loadMoreShown)
                detail.screen.loadMoreRelationships();
        }

        FocusInView { flickable: body }

        Column {
            id: content

            x: 20
            y: 12
            width: body.width - 40
            spacing: 4

            // How far around the item the map reaches.
            Text {
                text: "View"
                textFormat: Text.PlainText
                color: detail.theme.inkSecondary
                font: detail.theme.textFont("sectionCaps")
            }
            // Large text: the same choice as a drop-down list.
            FontMetrics {
                id: chooserProbe

                font: detail.theme.textFont("rowTitle")
            }
            ComboBox {
                id: viewList

                objectName: "graphViewList"
                visible: detail.screen.viewChooserDropDown(chooserProbe.height)
                width: content.width
                height: visible ? Math.max(44, implicitHeight) : 0
                model: detail.screen.viewChoices
                textRole: "label"
                valueRole: "value"
                currentIndex: viewList.indexOfValue(detail.screen.viewChoice)
                font: detail.theme.textFont("bodyMedium")
                Accessible.name: "View"
                onActivated: index => {
                    const choice = detail.screen.viewChoices[index];
                    if (choice.enabled)
                        detail.screen.chooseView(choice.value);
                    viewList.currentIndex = viewList.indexOfValue(detail.screen.viewChoice);
                }

                // The style's own arrow is an image; the icon font draws it like the app's others.
                indicator: Text {
                    x: viewList.width - width - 8
                    y: (viewList.height - height) / 2
                    text: detail.theme.iconText(0xE5CF)
                    textFormat: Text.PlainText
                    font.family: detail.theme.iconFontFamily
                    font.pixelSize: 20
                    color: detail.theme.inkSecondary
                }
                delegate: ItemDelegate {
                    id: viewEntry

                    required property var modelData
                    required property int index

                    objectName: "graphViewEntry_" + viewEntry.modelData.value
                    width: viewList.width
                    enabled: viewEntry.modelData.enabled
                    highlighted: viewList.highlightedIndex === viewEntry.index
                    Accessible.name: viewEntry.modelData.label
                    contentItem: Text {
                        text: viewEntry.modelData.label
                        textFormat: Text.PlainText
                        color: !viewEntry.enabled ? detail.theme.inkMuted
                             : viewEntry.modelData.value === detail.screen.viewChoice ? detail.theme.accent : detail.theme.ink
                        font: detail.theme.textFont("bodyMedium")
                    }
                }
            }
            SegmentedControl {
                objectName: "graphViewChooser"
                visible: !viewList.visible
                width: content.width
                height: Math.max(44, implicitHeight)
                theme: detail.theme
                label: "View"
                segmentPrefix: "graphView_"
                options: detail.screen.viewChoices
                value: detail.screen.viewChoice
                onChosen: next => detail.screen.chooseView(next)
            }
            Text {
                objectName: "graphViewDescription"
                width: content.width
                wrapMode: Text.Wrap
                bottomPadding: 8
                text: detail.screen.viewDescription
                textFormat: Text.PlainText
                color: detail.theme.inkTertiary
                font: detail.theme.textFont("caption")
            }
            Rectangle {
                width: content.width
                height: 1
                color: detail.theme.divider
            }

            SectionTitle {
                objectName: "graphPanelTitle"
                theme: detail.theme
                title: detail.screen.panelTitle
                count: detail.screen.panelCount
            }
            Text {
                objectName: "graphPanelExplanation"
                visible: text.length > 0
                width: content.width
                wrapMode: Text.Wrap
                bottomPadding: 4
                text: detail.screen.panelExplanation
                textFormat: Text.PlainText
                color: detail.theme.inkTertiary
                font: detail.theme.textFont("caption")
            }

            Repeater {
                model: detail.screen.panelItems

                delegate: Item {
                    id: panelRow

                    required property var modelData

                    readonly property bool heading: panelRow.modelData.type === "heading"

                    width: content.width
                    height: panelRow.heading ? groupLabel.implicitHeight + 16 : neighbourRow.implicitHeight

                    Text {
                        id: groupLabel

                        objectName: panelRow.modelData.key
                        visible: panelRow.heading
                        y: 12
                        width: panelRow.width
                        text: panelRow.heading ? panelRow.modelData.title : ""
                        textFormat: Text.PlainText
                        color: detail.theme.inkSecondary
                        font: detail.theme.textFont("sectionCaps")
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    // An established neighbour: its kind chip and the line that explains the
                    // link; a found link's verdict menu at its trailing edge.
                    LinkRow {
                        id: neighbourRow

                        objectName: "graphPanelRow:" + panelRow.modelData.key
                        visible: !panelRow.heading
                        width: panelRow.width
                        height: panelRow.height
                        theme: detail.theme
                        row: panelRow.heading ? ({ key: "", title: "", icon: 0, color: "transparent", kindLabel: "",
                                              reason: "", snippet: "", accessibleLabel: "", removable: false,
                                              feedbackLabel: "", confirmed: false })
                                         : panelRow.modelData
                        onOpened: key => detail.screen.openItem(key)
                        onActionsRequested: (key, anchor) => detail.screen.openNeighbourFeedback(
                                                key, anchor.x, anchor.y, anchor.width, anchor.height)
                    }
                }
            }

            Text {
                objectName: "graphDetailEmpty"
                visible: text.length > 0
                topPadding: 4
                bottomPadding: 4
                width: content.width
                wrapMode: Text.Wrap
                text: detail.screen.panelEmptyText
                textFormat: Text.PlainText
                color: detail.theme.inkTertiary
                font: detail.theme.textFont("caption")
            }

            Column {
                objectName: "graphPossibleMatches"
                visible: detail.screen.possibleCount > 0
                width: content.width
                topPadding: 16
                bottomPadding: 12

                SectionTitle {
                    objectName: "graphPossibleHeading"
                    theme: detail.theme
                    title: "Possibly related"
                    count: String(detail.screen.possibleCount)
                    Accessible.name: detail.screen.possibleHeadingLabel
                }
                Repeater {
                    model: detail.screen.panelMatches

                    delegate: PossibleMatchRow {
                        width: content.width
                        theme: detail.theme
                        onOpened: key => detail.screen.openMatch(key)
                        onConfirmed: key => detail.screen.confirmMatch(key)
                        onRejected: key => detail.screen.rejectMatch(key)
                    }
                }
                Pressable {
                    objectName: "graphPossibleToggle"
                    visible: detail.screen.possibleToggleText.length > 0
                    theme: detail.theme
                    width: Math.max(44, toggleText.implicitWidth + 16)
                    height: 44
                    borderRadius: 8
                    hoverColor: detail.theme.surfaceSunken
                    label: detail.screen.possibleToggleLabel
                    onActivated: detail.screen.togglePossible()

                    Text {
                        id: toggleText

                        text: detail.screen.possibleToggleText
                        textFormat: Text.PlainText
                        color: detail.theme.accent
                        font: detail.theme.textFont("labelLarge")
                    }
                }
            }

            ThemedButton {
                objectName: "graphLoadMore"
                theme: detail.theme
                width: content.width
                height: Math.max(44, implicitHeight)
                visible: detail.screen.loadMoreShown
                enabled: !detail.screen.loadMoreBusy
                busy: detail.screen.loadMoreBusy
                text: detail.screen.loadMoreText
                onClicked: detail.screen.loadMoreRelationships()
            }
        }
    }
}
