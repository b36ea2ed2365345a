pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.DaySections
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// Today's daily note as a card: the title "Today's note" with the streak or when it was last edited,
// and a preview of what was written (one line when compact); under it, once, the offer to be
// reminded to write again tomorrow. A card with a note opens it; one still loading does nothing.
Item {
    id: root

    required property TodayNoteCardModel card
    required property WindowTheme theme

    // Whether a press opens it: once the note exists, unless the screen says otherwise.
    property bool opens: root.card.hasNote

    signal opened(string noteId)

    objectName: "todayNoteCard"

    // One line on a compact window.
    Binding {
        target: root.card
        property: "compact"
        value: root.theme.compact
    }
    visible: root.card.shown
    implicitHeight: visible ? entrance.height + offerHolder.height + (root.card.compact ? 8 : 12) : 0

    SlideUpEntrance {
        id: entrance

        theme: root.theme
        x: root.card.compact ? 12 : 20
        y: root.card.compact ? 4 : 6
        width: root.width - 2 * x
        height: frame.height

        Rectangle {
            id: frame

            width: entrance.width
            height: body.height + (root.card.compact ? 12 : 24)
            radius: 18
            color: pressable.hovered && root.opens ? root.theme.surfaceRaised : root.theme.surface
            border.color: root.theme.border

            Behavior on color {
                ColorAnimation { duration: 160 }
            }

            Pressable {
                id: pressable

                objectName: "todayNoteCardButton"
                anchors.fill: parent
                theme: root.theme
                label: root.card.title
                enabled: root.opens
                borderRadius: 18
                onActivated: root.opened(root.card.noteId)
            }

            Column {
                id: body

                x: root.card.compact ? 12 : 16
                y: root.card.compact ? 6 : 12
                width: frame.width - 2 * x
                spacing: 6

                Row {
                    width: body.width
                    spacing: 10

                    Text {
                        id: icon

                        anchors.verticalCenter: root.card.compact ? parent.verticalCenter : undefined
                        text: "\ue8df" // today
                        textFormat: Text.PlainText
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 16
                        color: root.theme.accentFixed
                    }

                    // Full: the title over the subtitle. Compact: the title and the preview in one line,
                    // the streak under them.
                    Column {
                        width: body.width - icon.width - chevron.width - 20

                        Row {
                            width: parent.width
                            spacing: 12

                            Text {
                                id: cardTitle

                                objectName: "todayNoteCardTitle"
                                width: Math.min(implicitWidth, parent.width)
                                text: root.card.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: root.theme.textFont("labelLarge", { weight: Font.Bold })
                                color: root.theme.ink
                            }
                            Text {
                                objectName: "todayNoteCardLine"
                                visible: root.card.compact && !root.card.placeholder
                                width: parent.width - cardTitle.width - 12
                                text: root.card.hasText ? root.card.preview : root.card.emptyText
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: root.theme.textFont("labelLarge", { italic: !root.card.hasText })
                                color: root.card.hasText ? root.theme.inkSecondary : root.theme.inkMuted
                            }
                        }
                        Text {
                            objectName: "todayNoteCardSubtitle"
                            width: parent.width
                            visible: text !== ""
                            text: root.card.compact ? root.card.streakText : root.card.subtitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: root.theme.textFont("caption", { weight: Font.Medium })
                            color: root.theme.inkMuted
                        }
                    }

                    Text {
                        id: chevron

                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.card.hasNote
                        text: "\ue5cc" // chevron_right
                        textFormat: Text.PlainText
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 10
                        color: root.theme.inkMuted
                    }
                }

                // While the note loads, a shimmering bar in place of its text.
                Repeater {
                    model: root.card.loader !== null ? [root.card.loader] : []

                    delegate: SkeletonLoader {
                        id: loading

                        required property SkeletonLoaderModel modelData

                        objectName: "todayNoteCardLoading"
                        x: icon.width + 10
                        width: body.width - x
                        height: 11
                        model: loading.modelData
                        theme: root.theme

                        Binding {
                            target: loading.modelData
                            property: "reducedMotion"
                            value: root.theme.reducedMotion
                        }

                        SkeletonBox {
                            width: Math.min(220, loading.width)
                            height: 11
                            cornerRadius: 3
                            theme: root.theme
                            loader: loading
                        }
                    }
                }

                Text {
                    objectName: "todayNoteCardPreview"
                    visible: !root.card.compact && !root.card.placeholder
                    x: icon.width + 10
                    width: body.width - x
                    text: root.card.hasText ? root.card.preview : root.card.emptyText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 3
                    font: root.theme.textFont("bodyMedium", { weight: Font.Medium, italic: !root.card.hasText })
                    color: root.card.hasText ? root.theme.ink : root.theme.inkMuted
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    Item {
        id: offerHolder

        x: entrance.x
        y: entrance.y + entrance.height + 6
        width: entrance.width
        height: root.card.offerShown && offer.count > 0 ? (offer.itemAt(0) as Item).implicitHeight : 0
        clip: true

        Behavior on height {
            NumberAnimation { duration: root.theme.reducedMotion ? 0 : 200; easing.type: Easing.InOutQuad }
        }

        // Made only while the offer shows: making it records the showing.
        Repeater {
            id: offer

            model: root.card.offerShown ? 1 : 0

            delegate: ReminderOfferPanel {
                width: offerHolder.width
                card: root.card
                theme: root.theme
            }
        }
    }
}
