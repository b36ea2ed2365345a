import QtQuick
import Quellory.Ui.Controls

// A card with a leading element, title, subtitle, optional trailing element and a chevron. When it
// leads somewhere it lifts by a pixel on hover (and sinks while pressed), its frame raised.
Pressable {
    id: root

    property Component leading
    property Component trailing
    property string title
    property string subtitle
    property bool tappable: true
    // The card's width; its natural width when 0.
    property real cardWidth: 0
    readonly property bool raised: lift.raised

    signal tapped()

    objectName: "navigationCard"
    label: ControlIcons.cardLabel(title, subtitle)
    enabled: tappable
    borderRadius: 12
    minSize: 0
    onActivated: root.tapped()

    HoverLift {
        id: lift

        theme: root.theme
        enabled: root.tappable
        hoveredOverride: root.hovered
        pressedOverride: root.pressed

        Rectangle {
            width: root.cardWidth > 0 ? root.cardWidth : implicitWidth
            implicitWidth: cardRow.implicitWidth + 32
            implicitHeight: cardRow.implicitHeight + 32
            height: implicitHeight
            radius: 12
            color: root.theme.surface
            border.width: 1
            border.color: root.raised ? root.theme.border : root.theme.divider

            Behavior on border.color {
                ColorAnimation { duration: 160; easing.type: Easing.Bezier; easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1] }
            }

            Row {
                id: cardRow

                x: 16
                y: 16
                width: parent.width - 32
                spacing: 0

                Loader {
                    id: leadingLoader

                    sourceComponent: root.leading
                    anchors.verticalCenter: parent.verticalCenter
                }
                Item { width: 12; height: 1 }
                Column {
                    width: Math.max(0, cardRow.width - leadingLoader.width - 12 - trailingLoader.width
                                    - (root.trailing ? 8 : 0) - 8 - chevron.width)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        width: parent.width
                        text: root.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: root.theme.ink
                    }
                    Text {
                        width: parent.width
                        text: root.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: root.theme.inkSecondary
                    }
                }
                Item { width: root.trailing ? 8 : 0; height: 1 }
                Loader {
                    id: trailingLoader

                    sourceComponent: root.trailing
                    anchors.verticalCenter: parent.verticalCenter
                }
                Item { width: 8; height: 1 }
                Text {
                    id: chevron

                    anchors.verticalCenter: parent.verticalCenter
                    text: ControlIcons.chevron
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: 18
                    color: root.theme.inkMuted
                    transform: Scale {
                        origin.x: chevron.width / 2
                        xScale: chevron.LayoutMirroring.enabled ? -1 : 1
                    }
                }
            }
        }
    }
}
