pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Help
import Quellory.Ui.Widgets
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The help center: the featured guide, "GUIDES", then the other guides' cards.
PageScaffold {
    id: root

    scrollView: list

    required property HelpCenterModel model

    color: root.theme.background

    component GuideCard: HelpCard {
        id: card

        required property var guide

        objectName: "helpGuideCard_" + card.guide.slug
        theme: root.theme
        width: parent ? parent.width : 0
        height: cardRow.implicitHeight + 32
        Accessible.role: Accessible.Button
        Accessible.name: card.guide.title

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.model.openGuide(card.guide.slug)
        }

        Row {
            id: cardRow

            x: 16
            y: 16
            width: card.width - 32
            spacing: 14

            Rectangle {
                width: 40
                height: 40
                radius: 10
                color: Qt.alpha(root.theme.accent, 0.08)

                Text {
                    anchors.centerIn: parent
                    text: card.guide.icon
                    textFormat: Text.PlainText
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 20
                    color: root.theme.accent
                    transform: Scale { origin.x: 10; xScale: card.guide.mirrored && root.LayoutMirroring.enabled ? -1 : 1 }
                }
            }

            Column {
                width: cardRow.width - 54
                spacing: 2

                Text {
                    width: parent.width
                    text: card.guide.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("rowTitle")
                    color: root.theme.ink
                }
                Text {
                    width: parent.width
                    text: card.guide.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
                Text {
                    objectName: "helpGuideSections"
                    text: card.guide.sectionCount
                    textFormat: Text.PlainText
                    font: root.theme.textFont("micro")
                    color: root.theme.inkMuted
                }
            }
        }
    }

    Flickable {
        id: list

        objectName: "helpCenterList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.height + 80
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: page

            x: Math.max(0, (list.width - width) / 2)
            width: Math.min(list.width, 720)

            HelpPageHeader {
                width: page.width
                theme: root.theme
                title: "Help center"
                onBackRequested: root.model.back()
            }

            Column {
                x: 20
                width: page.width - 40
                spacing: 12

                Repeater {
                    model: root.model.hasFeatured ? [root.model.featured] : []
                    delegate: GuideCard {
                        required property var modelData
                        guide: modelData
                    }
                }

                Text {
                    objectName: "helpGuidesLabel"
                    visible: root.model.hasFeatured
                    topPadding: 12
                    bottomPadding: -4
                    text: "GUIDES"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("micro", { weight: Font.Bold, letterSpacing: 1 })
                    color: root.theme.inkSecondary
                }

                Item {
                    visible: !root.model.hasFeatured
                    width: 1
                    height: 8
                }

                Repeater {
                    model: root.model.guides
                    delegate: GuideCard {
                        required property var modelData
                        guide: modelData
                    }
                }
            }
        }
    }
}
