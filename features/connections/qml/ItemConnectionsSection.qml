pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Connections
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The folding "Connections" section at the foot of an item's page: a header that counts the item's
// connections and, unfolded, the item's connections panel.
Column {
    id: section

    required property ItemConnectionsSectionModel model
    required property ConnectionsPanelModel panelModel
    required property WindowTheme theme
    // Left and right inset of header and body: 20 on pages, 0 in the task side panel.
    property real sideInset: 20
    // Unfolded, the body scrolls inside at most 45 % of the window's height (up to 360).
    property bool limitHeight: true
    // Off on area and project pages: the section then opens only when the user asks.
    property bool autoExpand: true
    readonly property real bodyLimit: Math.max(0, Math.min(360, (section.Window.height > 0 ? section.Window.height : 800) * 0.45))

    objectName: "itemConnectionsSection"
    // The host sets the width.
    width: 0
    spacing: 0

    Binding {
        target: section.model
        property: "autoExpand"
        value: section.autoExpand
    }

    Rectangle {
        width: section.width
        height: 1
        color: section.theme.divider
    }

    Item {
        width: section.width
        height: header.height + 16

        Pressable {
            id: header

            objectName: "connectionsSectionHeader"
            x: section.sideInset
            y: 8
            width: section.width - 2 * section.sideInset
            height: Math.max(44, headerText.implicitHeight + 12)
            theme: section.theme
            borderRadius: 8
            hoverColor: Qt.alpha(section.theme.ink, 0.03)
            label: section.model.headerText
            Accessible.checkable: true
            Accessible.checked: section.model.expanded
            Accessible.description: section.model.expanded ? "Expanded" : "Collapsed"
            onActivated: section.model.toggle()

            Item {
                width: header.width
                height: header.height

                Text {
                    id: icon

                    anchors.verticalCenter: parent.verticalCenter
                    text: section.theme.iconText(0xF0664)
                    textFormat: Text.PlainText
                    font.family: section.theme.iconFontFamily
                    font.pixelSize: 16
                    color: section.theme.inkSecondary
                }
                Text {
                    id: headerText

                    objectName: "connectionsSectionTitle"
                    anchors.left: icon.right
                    anchors.leftMargin: 8
                    anchors.right: chevron.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.model.headerText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    color: section.theme.ink
                    font: section.theme.textFont("labelLarge", { weight: Font.Bold })
                }
                Text {
                    id: chevron

                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: "⌄"
                    textFormat: Text.PlainText
                    color: section.theme.inkSecondary
                    font: section.theme.textFont("titleMedium")
                    rotation: section.model.expanded ? 180 : 0

                    Behavior on rotation {
                        NumberAnimation { duration: section.theme.reducedMotion ? 0 : 180 }
                    }
                }
            }
        }
    }

    Item {
        id: body

        objectName: "connectionsSectionBody"
        readonly property real natural: panel.implicitHeight + 16

        width: section.width
        height: section.model.expanded ? (section.limitHeight ? Math.min(body.natural, section.bodyLimit) : body.natural) : 0
        visible: body.height > 0
        clip: true

        Behavior on height {
            NumberAnimation {
                duration: section.theme.reducedMotion ? 0 : 180
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1]
            }
        }

        Flickable {
            id: scroller

            anchors.fill: parent
            anchors.leftMargin: section.sideInset
            anchors.rightMargin: section.sideInset
            contentWidth: width
            contentHeight: body.natural
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            ConnectionsPanel {
                id: panel

                width: scroller.width
                model: section.panelModel
                theme: section.theme
            }
        }
    }
}
