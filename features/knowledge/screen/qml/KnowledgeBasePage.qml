pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The knowledge base page: the header with its menu and the two tabs (What I Know, and Review with
// the count of proposals waiting), then the open tab's content, at most 720 wide.
Item {
    id: root

    required property KnowledgeBaseModel page
    required property WindowTheme theme

    readonly property real contentWidth: Math.min(720, root.width - 32)

    Column {
        id: header

        x: (root.width - root.contentWidth) / 2
        y: 20
        width: root.contentWidth
        spacing: 12

        Item {
            width: header.width
            height: 40

            Text {
                objectName: "knowledgeTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.page.label("title")
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("headlineSmall")
            }
            HeaderIconButton {
                id: menuButton

                objectName: "knowledgeMenu"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                glyph: root.theme.iconText(0xE5D4)
                tooltip: root.page.label("more")
                onActivated: {
                    const at = menuButton.mapToItem(null, 0, 0)
                    root.page.openMenu(at.x, at.y, menuButton.width, menuButton.height)
                }
            }
        }

        Row {
            spacing: 4

            Repeater {
                model: [
                    { name: "whatIKnow", glyph: 0xEA4A },
                    { name: "review", glyph: 0xF0C5 }
                ]

                delegate: Pressable {
                    id: tabButton

                    required property var modelData
                    required property int index
                    readonly property bool current: root.page.tab === tabButton.index

                    objectName: "knowledgeTab_" + tabButton.modelData.name
                    theme: root.theme
                    borderRadius: 8
                    hoverColor: root.theme.hoverOverlay
                    label: root.page.label(tabButton.modelData.name)
                    onActivated: root.page.tab = tabButton.index

                    Item {
                        implicitWidth: tabRow.implicitWidth + 24
                        implicitHeight: 40

                        Row {
                            id: tabRow

                            anchors.centerIn: parent
                            spacing: 6

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.theme.iconText(tabButton.modelData.glyph)
                                textFormat: Text.PlainText
                                color: tabButton.current ? root.theme.primary : root.theme.inkSecondary
                                font.family: root.theme.iconFontFamily
                                font.pixelSize: 18
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.page.label(tabButton.modelData.name)
                                textFormat: Text.PlainText
                                color: tabButton.current ? root.theme.primary : root.theme.inkSecondary
                                font: root.theme.textFont("labelLarge")
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: tabButton.index === 1 && root.page.reviewBadge > 0
                                width: Math.max(18, badgeText.implicitWidth + 10)
                                height: 18
                                radius: 9
                                color: root.theme.error

                                Text {
                                    id: badgeText

                                    objectName: "knowledgeReviewBadge"
                                    anchors.centerIn: parent
                                    text: root.page.reviewBadge
                                    textFormat: Text.PlainText
                                    color: root.theme.onFill
                                    font: root.theme.textFont("labelSmall")
                                }
                            }
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            visible: tabButton.current
                            color: root.theme.primary
                        }
                    }
                }
            }
        }

        Rectangle {
            width: header.width
            height: 1
            color: root.theme.divider
        }
    }

    KnowledgeTab {
        objectName: "whatIKnowTab"
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: root.width
        visible: root.page.tab === 0
        page: root.page
        theme: root.theme
        contentWidth: root.contentWidth
    }

    KnowledgeReviewTab {
        objectName: "reviewTab"
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: root.width
        visible: root.page.tab === 1
        page: root.page
        theme: root.theme
        contentWidth: root.contentWidth
    }
}
