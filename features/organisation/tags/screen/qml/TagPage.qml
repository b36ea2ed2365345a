pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Organisation.Tags
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One tag's page: "Back", the tag's chip and "#" name; then placeholder rows while loading, the
// failure with "Retry", "No tagged items", or one block per kind of item, at most 720 wide.
Item {
    id: root

    required property TagPageModel page
    required property WindowTheme theme

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 48
        clip: true

        Column {
            id: column

            x: Math.max(24, (root.width - width) / 2)
            y: 16
            width: Math.min(720, root.width - 48)
            spacing: 12

            Row {
                spacing: 10
                height: 40

                Pressable {
                    id: backButton

                    objectName: "tagPageBack"
                    theme: root.theme
                    width: 32
                    height: 32
                    anchors.verticalCenter: parent.verticalCenter
                    borderRadius: 8
                    hoverColor: root.theme.surfaceSunken
                    label: root.page.label("back")
                    tooltip: root.page.label("back")
                    onActivated: root.page.back()

                    Text {
                        width: backButton.width
                        height: backButton.height
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: "‹"
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("titleMedium")
                    }
                }

                TagChip {
                    objectName: "tagPageChip"
                    visible: root.page.chipShown
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    name: root.page.chipName
                    tagColor: root.page.chipColor
                }

                Text {
                    objectName: "tagPageTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.page.title
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("titleLarge")
                }
            }

            Column {
                objectName: "tagPageLoading"
                visible: root.page.state === "loading"
                width: column.width
                spacing: 10

                Repeater {
                    model: 5

                    Rectangle {
                        required property int index

                        width: column.width * (0.9 - index * 0.08)
                        height: 18
                        radius: 6
                        color: root.theme.surfaceSunken
                    }
                }
            }

            Column {
                objectName: "tagPageError"
                visible: root.page.state === "error"
                width: column.width
                topPadding: 48
                spacing: 10

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "⚠"
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("displaySmall")
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.page.errorTitle
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("titleMedium")
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.page.errorMessage
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("bodyMedium")
                }
                Pressable {
                    id: retryButton

                    objectName: "tagPageRetry"
                    theme: root.theme
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: retryCaption.contentWidth + 24
                    height: 32
                    borderRadius: 8
                    hoverColor: root.theme.hoverOverlay
                    label: root.page.label("retry")
                    onActivated: root.page.retry()

                    Text {
                        id: retryCaption

                        width: retryButton.width
                        height: retryButton.height
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: root.page.label("retry")
                        textFormat: Text.PlainText
                        color: root.theme.accent
                        font: root.theme.textFont("labelLarge")
                    }
                }
            }

            Column {
                objectName: "tagPageEmpty"
                visible: root.page.state === "empty"
                width: column.width
                topPadding: 48
                spacing: 10

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.page.emptyTitle
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("titleMedium")
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.page.emptyText
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("bodyMedium")
                }
            }

            Repeater {
                model: root.page.state === "loaded" ? root.page.sections : []

                Column {
                    id: section

                    required property var modelData

                    objectName: "tagSection_" + section.modelData.kind
                    width: column.width
                    spacing: 2

                    Row {
                        height: 32
                        spacing: 8

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.theme.iconText(section.modelData.icon)
                            textFormat: Text.PlainText
                            color: section.modelData.color
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 18
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: section.modelData.label
                            textFormat: Text.PlainText
                            color: root.theme.ink
                            font: root.theme.textFont("labelLarge")
                        }
                        Text {
                            objectName: "tagSectionCount_" + section.modelData.kind
                            anchors.verticalCenter: parent.verticalCenter
                            text: section.modelData.count
                            textFormat: Text.PlainText
                            color: root.theme.inkSecondary
                            font: root.theme.textFont("caption")
                        }
                    }

                    Repeater {
                        model: section.modelData.items

                        Pressable {
                            id: item

                            required property var modelData

                            objectName: "tagItem_" + item.modelData.id
                            theme: root.theme
                            width: column.width
                            height: item.modelData.subtitle.length > 0 ? 52 : 40
                            borderRadius: 8
                            hoverColor: root.theme.hoverOverlay
                            label: item.modelData.name
                            onActivated: root.page.openItem(section.modelData.kind, item.modelData.id)

                            Rectangle {
                                x: 8
                                y: (item.height - 20) / 2
                                width: 3
                                height: 20
                                radius: 1.5
                                color: section.modelData.color
                                opacity: 0.8
                            }
                            Column {
                                x: 22
                                y: (item.height - height) / 2
                                width: item.width - 56

                                Text {
                                    width: parent.width
                                    elide: Text.ElideRight
                                    text: item.modelData.name
                                    textFormat: Text.PlainText
                                    color: root.theme.ink
                                    font: root.theme.textFont("rowTitle")
                                }
                                Text {
                                    width: parent.width
                                    visible: item.modelData.subtitle.length > 0
                                    elide: Text.ElideRight
                                    text: item.modelData.subtitle
                                    textFormat: Text.PlainText
                                    color: root.theme.inkSecondary
                                    font: root.theme.textFont("caption")
                                }
                            }
                            Text {
                                x: item.width - 24
                                width: 12
                                height: item.height
                                verticalAlignment: Text.AlignVCenter
                                text: "›"
                                textFormat: Text.PlainText
                                color: root.theme.inkTertiary
                                font: root.theme.textFont("titleMedium")
                            }
                        }
                    }
                }
            }
        }
    }
}
