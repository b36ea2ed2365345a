pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "MemorySheet" ("Looking back"): the tier with the More menu, then, scrolling
// within 70 % of the window's height, the headline, every source (the main one first), the
// reflection buttons and "View past moments". The host gives `content`, whose "form" is the
// MemorySheetModel; with no memory left the sheet closes itself.
Item {
    id: sheet

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property MemorySheetModel form: sheet.content && sheet.content.form ? sheet.content.form as MemorySheetModel : null

    objectName: "memorySheet"
    implicitWidth: 480
    implicitHeight: body.height

    // After a hide there is nothing left to read: the sheet goes after this frame.
    Timer {
        interval: 0
        running: sheet.form !== null && !sheet.form.shown
        onTriggered: if (sheet.form && !sheet.form.shown) sheet.form.close()
    }

    Column {
        id: body

        width: sheet.width

        Repeater {
            model: sheet.theme !== null && sheet.form !== null && sheet.form.shown ? 1 : 0

            Column {
                id: shown

                readonly property WindowTheme theme: sheet.theme as WindowTheme
                readonly property MemorySheetModel form: sheet.form as MemorySheetModel
                readonly property var memory: shown.form.memory

                width: body.width
                spacing: 0

                Item {
                    width: shown.width
                    height: Math.max(tier.implicitHeight, moreButton.height)

                    Text {
                        id: tier

                        objectName: "memorySheetTier"
                        width: shown.width - moreButton.width - 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: shown.memory.tier ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        color: shown.theme.inkSecondary
                        font: shown.theme.textFont("sectionCaps", { weight: Font.Bold, letterSpacing: 0.84 })
                        Accessible.role: Accessible.StaticText
                        Accessible.name: shown.memory.titleSpoken ?? ""
                    }
                    HeaderIconButton {
                        id: moreButton

                        objectName: "memorySheetMore"
                        anchors.right: parent.right
                        theme: shown.theme
                        glyph: shown.theme.iconText(0xE5D4)
                        tooltip: "More"
                        onActivated: {
                            const at = moreButton.mapToItem(null, 0, 0)
                            shown.form.openMenu(at.x, at.y, moreButton.width, moreButton.height)
                        }
                    }
                }
                Item { width: 1; height: 10 }
                Flickable {
                    id: scroller

                    width: shown.width
                    height: Math.min(reading.height, (sheet.Window.height > 0 ? sheet.Window.height : 800) * 0.7)
                    contentHeight: reading.height
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    Column {
                        id: reading

                        width: scroller.width

                        Text {
                            objectName: "memorySheetHeadline"
                            width: reading.width
                            text: shown.memory.headline ?? ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            lineHeight: 1.2
                            color: shown.theme.ink
                            font: shown.theme.textFont("headlineSmall", { weight: Font.Bold })
                            Accessible.role: Accessible.Heading
                            Accessible.name: shown.memory.headlineSpoken ?? ""
                        }
                        Item { width: 1; height: 16 }
                        Column {
                            width: reading.width
                            spacing: 8

                            MemorySourceTile {
                                objectName: "memorySheetSource0"
                                width: reading.width
                                theme: shown.theme
                                tile: shown.memory.hero ?? ({})
                                prominent: true
                                onActivated: shown.form.openSource(0)
                            }
                            Repeater {
                                model: shown.memory.more ?? []

                                MemorySourceTile {
                                    required property var modelData
                                    required property int index

                                    objectName: "memorySheetSource" + (index + 1)
                                    width: reading.width
                                    theme: shown.theme
                                    tile: modelData
                                    prominent: true
                                    onActivated: shown.form.openSource(index + 1)
                                }
                            }
                        }
                        Item { width: 1; height: 12 }
                        ReflectionFeedbackButtons {
                            theme: shown.theme
                            feedback: shown.memory.feedback ?? ""
                            helpfulLabel: shown.memory.helpfulLabel ?? ""
                            notHelpfulLabel: shown.memory.notHelpfulLabel ?? ""
                            onHelpful: shown.form.pressHelpful()
                            onNotHelpful: (x, y, width, height) => shown.form.pressNotHelpful(x, y, width, height)
                        }
                        Item { width: 1; height: 12 }
                        Pressable {
                            id: pastMoments

                            objectName: "memorySheetPastMoments"
                            theme: shown.theme
                            label: "View past moments"
                            borderRadius: 8
                            hoverColor: shown.theme.hoverOverlay
                            onActivated: shown.form.viewPastMoments()

                            Row {
                                height: Math.max(32, shown.theme.rowHeight)
                                spacing: 6
                                leftPadding: 4
                                rightPadding: 4

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: shown.theme.iconText(0xE889)
                                    textFormat: Text.PlainText
                                    color: shown.theme.inkSecondary
                                    font.family: shown.theme.iconFontFamily
                                    font.pixelSize: 16
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: pastMoments.label
                                    textFormat: Text.PlainText
                                    color: shown.theme.inkSecondary
                                    font: shown.theme.textFont("bodyMedium", { weight: Font.Medium })
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
