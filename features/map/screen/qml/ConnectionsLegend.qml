pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The map's key, folded at first: the kinds the map shows, what a node's size means, the
// completed state and the two kinds of line, each only when the map shows one.
Rectangle {
    id: legend

    required property ConnectionsGraphScreenModel screen
    required property WindowTheme theme
    property real availableWidth: 260

    objectName: "graphLegend"
    visible: legend.screen.legendKinds.length > 0
    // The toggle sits inside the frame, clear of its border, so its hover fill and focus ring
    // never cover the frame or the rows below.
    width: legend.screen.legendExpanded ? Math.min(legend.availableWidth, 220) : header.width + 2 * content.inset
    height: content.height
    radius: 10
    color: Qt.alpha(legend.theme.surface, 0.96)
    border.color: legend.theme.border
    clip: true

    Column {
        id: content

        readonly property real inset: 4

        width: legend.width
        topPadding: content.inset
        bottomPadding: legend.screen.legendExpanded ? 0 : content.inset
        spacing: 4

        Pressable {
            id: header

            objectName: "graphLegendToggle"
            theme: legend.theme
            x: content.inset
            width: headerRow.width + 16
            height: 44
            borderRadius: 8
            hoverColor: legend.theme.surfaceSunken
            label: "Connections legend"
            Accessible.role: Accessible.Button
            Accessible.checkable: true
            Accessible.checked: legend.screen.legendExpanded
            onActivated: legend.screen.toggleLegend()

            Row {
                id: headerRow

                spacing: 6

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: legend.theme.iconText(0xE88E)
                    textFormat: Text.PlainText
                    font.family: legend.theme.iconFontFamily
                    font.pixelSize: 16
                    color: legend.theme.inkSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Legend"
                    textFormat: Text.PlainText
                    color: legend.theme.ink
                    font: legend.theme.textFont("labelLarge")
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: legend.theme.iconText(0xE353)
                    textFormat: Text.PlainText
                    font.family: legend.theme.iconFontFamily
                    font.pixelSize: 16
                    color: legend.theme.inkSecondary
                    rotation: legend.screen.legendExpanded ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: legend.theme.reducedMotion ? 0 : 200 } }
                }
            }
        }

        Column {
            objectName: "graphLegendBody"
            visible: legend.screen.legendExpanded
            x: 12
            width: legend.width - 24
            spacing: 6
            bottomPadding: 12

            LegendHeading { theme: legend.theme; text: legend.screen.legendKindsHeading }
            Repeater {
                model: legend.screen.legendKinds

                delegate: Row {
                    id: kindRow

                    required property var modelData

                    spacing: 8

                    KindDot {
                        width: 22
                        height: 22
                        color: kindRow.modelData.color
                        ring: legend.theme.ink
                        icon: legend.theme.iconText(kindRow.modelData.icon)
                        iconFamily: legend.theme.iconFontFamily
                        iconSize: 10
                    }
                    LegendText { theme: legend.theme; text: kindRow.modelData.label }
                }
            }
            Row {
                spacing: 8

                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 6; height: 6; radius: 3; color: legend.theme.inkTertiary }
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 10; height: 10; radius: 5; color: legend.theme.inkTertiary }
                LegendText { theme: legend.theme; text: legend.screen.legendSizeText }
            }
            LegendHeading { theme: legend.theme; visible: legend.screen.legendCompleted; text: "State" }
            LegendText { theme: legend.theme; visible: legend.screen.legendCompleted; text: "Completed" }
            LegendHeading { theme: legend.theme; visible: legend.screen.legendLinks; text: "Connections" }
            Row {
                visible: legend.screen.legendLinks
                spacing: 8

                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 18; height: 2; color: legend.theme.inkSecondary }
                LegendText { theme: legend.theme; text: "Solid = established" }
            }
            Row {
                visible: legend.screen.legendLinks
                spacing: 8

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Repeater {
                        model: 3

                        delegate: Rectangle { width: 4; height: 2; color: legend.theme.inkSecondary }
                    }
                }
                LegendText { theme: legend.theme; text: "Dashed = possible" }
            }
        }
    }

    component LegendHeading: Text {
        id: legendHeading

        required property WindowTheme theme

        textFormat: Text.PlainText
        color: legendHeading.theme.inkSecondary
        font: legendHeading.theme.textFont("sectionCaps")
        Accessible.role: Accessible.Heading
        Accessible.name: legendHeading.text
    }
    component LegendText: Text {
        id: legendText

        required property WindowTheme theme

        textFormat: Text.PlainText
        color: legendText.theme.ink
        font: legendText.theme.textFont("caption")
    }
}
