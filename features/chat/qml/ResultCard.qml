pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Chat
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One item a tool returned, in the result frame: the accent stripe, an icon or avatar, the title with
// its second line and chips, and either a body that opens under a chevron or the item's open action.
// Figures, a version row and the weather have layouts of their own.
Item {
    id: root

    required property WindowTheme theme
    required property AssistantPanelModel panel
    // A card map of the panel model's toolStepsView.
    required property var card
    property bool expanded: false
    readonly property string kind: root.card.card
    readonly property bool framed: root.kind !== "figures" && root.kind !== "version" && root.kind !== "weather"
    readonly property bool hasBody: root.framed && ((root.card.body ?? "") !== "" || (root.card.progress ?? -1) >= 0
                                                    || root.card.expandable === true)
    // An event's start as its month over its day, in place of the glyph.
    readonly property bool dateBadge: (root.card.badgeDay ?? "") !== ""
    readonly property bool canOpen: (root.card.openLabel ?? "") !== ""
    readonly property color accentColor: root.kind === "task"
                                         ? (root.card.priority > 0 ? root.theme.priorityColor(root.card.priority) : root.theme.inkTertiary)
                                         : root.kind === "weather" ? root.theme.warning
                                         : (root.card.accent ?? "") !== "" ? root.card.accent : root.theme.accent

    objectName: "resultCard_" + root.kind
    implicitHeight: frame.height + 8

    function activate() {
        if (root.hasBody)
            root.expanded = !root.expanded;
        else if (root.canOpen)
            root.panel.openResult(root.card.openKind, root.card.openId);
    }

    Rectangle {
        id: frame

        y: 4
        width: root.width
        height: body.implicitHeight + 24
        radius: 10
        color: tap.hovered ? root.theme.surfaceRaised : root.theme.surface
        border.width: 1
        border.color: tap.hovered ? root.theme.border : root.theme.divider
        clip: true

        Behavior on color {
            enabled: !root.theme.reducedMotion

            ColorAnimation { duration: 160 }
        }

        Rectangle {
            visible: root.kind !== "version"
            width: 3
            height: parent.height
            color: root.accentColor
        }

        Pressable {
            id: tap

            objectName: "resultCardTap"
            anchors.fill: parent
            theme: root.theme
            enabled: root.hasBody || root.canOpen
            borderRadius: 10
            label: root.card.title + (root.canOpen && !root.hasBody ? ", " + root.card.openLabel : "")
            Accessible.ignored: !tap.enabled
            onActivated: root.activate()
        }

        Column {
            id: body

            x: 15
            y: 12
            width: parent.width - 27
            spacing: 0

            // The frame's header: leading, title, subtitle and chips, trailing, chevron or arrow.
            Item {
                visible: root.framed || root.kind === "weather"
                width: body.width
                height: visible ? Math.max(leading.height, headerTexts.implicitHeight) : 0

                Rectangle {
                    id: leading

                    width: root.kind === "weather" ? 44 : root.kind === "task" ? 20 : 34
                    height: leading.width
                    radius: root.kind === "task" || root.kind === "person" ? leading.width / 2 : 8
                    color: root.kind === "task" ? "transparent" : Qt.rgba(root.accentColor.r, root.accentColor.g, root.accentColor.b, 0.15)
                    border.width: root.kind === "task" ? 2 : 0
                    border.color: root.accentColor

                    Column {
                        objectName: "eventDateBadge"
                        anchors.centerIn: parent
                        visible: root.dateBadge
                        Accessible.role: Accessible.StaticText
                        Accessible.name: (root.card.badgeMonth ?? "") + " " + (root.card.badgeDay ?? "")

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: root.card.badgeMonth ?? ""
                            textFormat: Text.PlainText
                            font: root.theme.textFont("micro", { weight: Font.Bold })
                            color: root.accentColor
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: root.card.badgeDay ?? ""
                            textFormat: Text.PlainText
                            font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
                            color: root.accentColor
                        }
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: root.kind !== "person" && !root.dateBadge && (root.kind !== "task" || root.card.done === true)
                        text: root.card.leading ?? ""
                        textFormat: Text.PlainText
                        font.family: ControlIcons.family
                        font.pixelSize: root.kind === "weather" ? 26 : root.kind === "task" ? 14 : 18
                        color: root.accentColor
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: root.kind === "person"
                        text: root.card.initials ?? ""
                        textFormat: Text.PlainText
                        font: root.theme.textFont("caption", { weight: Font.Bold, letterSpacing: 0.5 })
                        color: root.theme.success
                    }
                }
                Column {
                    id: headerTexts

                    x: leading.width + 12
                    width: parent.width - x - trailing.width - 30 - (temperature.visible ? temperature.width + 8 : 0)
                    spacing: 4

                    Text {
                        objectName: "resultCardTitle"
                        width: parent.width
                        text: root.card.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        elide: Text.ElideRight
                        font.strikeout: root.card.done === true
                        font.family: root.theme.textFont("bodyMedium").family
                        font.pixelSize: root.theme.textFont("bodyMedium").pixelSize
                        font.weight: root.kind === "weather" ? Font.Bold : Font.Medium
                        color: root.card.done === true ? root.theme.inkMuted : root.theme.ink
                    }
                    Text {
                        objectName: "resultCardSubtitle"
                        visible: text !== ""
                        width: parent.width
                        text: root.card.subtitle ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: root.kind === "memory" ? 6 : 4
                        elide: Text.ElideRight
                        font: root.theme.textFont("caption")
                        color: root.theme.inkSecondary
                        opacity: 0.85
                    }
                    Flow {
                        visible: chips.count > 0
                        width: parent.width
                        spacing: 8

                        Repeater {
                            id: chips

                            model: root.card.chips ? root.card.chips : []

                            delegate: Row {
                                id: chip

                                required property var modelData

                                spacing: 4

                                Text {
                                    text: chip.modelData.glyph
                                    textFormat: Text.PlainText
                                    font.family: ControlIcons.family
                                    font.pixelSize: 13
                                    color: chip.modelData.tone === "info" ? root.theme.info : root.theme.inkTertiary
                                }
                                Text {
                                    objectName: "resultCardChip"
                                    visible: text !== ""
                                    text: chip.modelData.text
                                    textFormat: Text.PlainText
                                    font: root.theme.textFont("micro", { weight: Font.Medium })
                                    color: chip.modelData.tone === "info" ? root.theme.info : root.theme.inkTertiary
                                }
                                // A repeating task's mark, its rule as the tooltip.
                                Text {
                                    objectName: "resultCardRepeatMark"
                                    visible: (chip.modelData.mark ?? "") !== ""
                                    text: chip.modelData.mark ?? ""
                                    textFormat: Text.PlainText
                                    font.family: ControlIcons.family
                                    font.pixelSize: 13
                                    color: root.theme.inkTertiary
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: "Repeats: " + (chip.modelData.markTip ?? "")
                                    ToolTip.visible: markHover.hovered
                                    ToolTip.text: chip.modelData.markTip ?? ""

                                    HoverHandler {
                                        id: markHover
                                    }
                                }
                            }
                        }
                    }
                }
                Text {
                    id: temperature

                    objectName: "weatherTemperature"
                    anchors.right: parent.right
                    visible: root.kind === "weather" && text !== ""
                    text: root.card.temperature ?? ""
                    textFormat: Text.PlainText
                    font: root.theme.textFont("headlineMedium", { weight: Font.Bold })
                    color: root.theme.ink
                }
                Text {
                    id: trailing

                    anchors.right: parent.right
                    anchors.rightMargin: 26
                    visible: (root.card.trailing ?? "") !== ""
                    width: visible ? implicitWidth : 0
                    text: root.card.trailing ?? ""
                    textFormat: Text.PlainText
                    font: root.theme.textFont("badgeLabel")
                    color: root.card.priority > 0 ? root.theme.priorityColor(root.card.priority) : root.theme.inkTertiary
                }
                Text {
                    anchors.right: parent.right
                    visible: root.framed && (root.hasBody || root.canOpen)
                    text: root.panel.glyph(root.hasBody ? "expand_more" : "chevron_right")
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: root.hasBody ? 18 : 12
                    color: root.theme.inkTertiary
                    rotation: root.hasBody && root.expanded ? 180 : 0
                }
            }

            // The body under the divider, and the open action.
            Column {
                visible: root.hasBody && root.expanded
                width: body.width
                topPadding: 12
                spacing: 8

                Rectangle {
                    width: parent.width
                    height: 1
                    color: root.theme.divider
                }
                Text {
                    visible: (root.card.bodyCaption ?? "") !== ""
                    text: root.card.bodyCaption ?? ""
                    textFormat: Text.PlainText
                    font: root.theme.textFont("sectionCaps")
                    color: root.theme.inkTertiary
                }
                Item {
                    visible: (root.card.progress ?? -1) >= 0
                    width: parent.width
                    height: visible ? 22 : 0

                    Rectangle {
                        width: parent.width
                        height: 6
                        radius: 4
                        color: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06)

                        Rectangle {
                            width: parent.width * Math.max(0, root.card.progress ?? 0)
                            height: 6
                            radius: 4
                            color: root.accentColor
                        }
                    }
                    Text {
                        y: 10
                        text: Math.round(100 * Math.max(0, root.card.progress ?? 0)) + "%"
                        textFormat: Text.PlainText
                        font: root.theme.textFont("micro", { weight: Font.Bold })
                        color: root.accentColor
                    }
                }
                Text {
                    objectName: "resultCardBody"
                    visible: text !== ""
                    width: parent.width
                    text: root.card.body ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
                // An event's first guests, each with how they answered.
                Repeater {
                    model: root.card.attendees ? root.card.attendees : []

                    delegate: Row {
                        id: attendee

                        required property var modelData

                        objectName: "resultCardAttendee"
                        spacing: 6

                        Text {
                            text: attendee.modelData.glyph
                            textFormat: Text.PlainText
                            font.family: ControlIcons.family
                            font.pixelSize: 14
                            color: attendee.modelData.tone === "accepted" ? root.theme.success
                                   : attendee.modelData.tone === "declined" ? root.theme.error
                                   : attendee.modelData.tone === "tentative" ? root.theme.warning
                                   : root.theme.inkMuted
                        }
                        Text {
                            width: body.width - 20
                            text: attendee.modelData.name
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: root.theme.textFont("caption")
                            color: root.theme.inkSecondary
                        }
                    }
                }
                ThemedButton {
                    objectName: "resultCardOpen"
                    anchors.right: parent.right
                    visible: root.canOpen
                    theme: root.theme
                    kind: "text"
                    text: root.card.openLabel ?? ""
                    onClicked: root.panel.openResult(root.card.openKind, root.card.openId)
                }
            }

            // A version of an item: its number and what changed it when.
            Row {
                visible: root.kind === "version"
                width: body.width
                spacing: 12

                Rectangle {
                    width: versionBadge.implicitWidth + 12
                    height: versionBadge.implicitHeight + 4
                    radius: 4
                    color: root.theme.surfaceSunken

                    Text {
                        id: versionBadge

                        objectName: "versionBadge"
                        anchors.centerIn: parent
                        text: root.card.badge ?? ""
                        textFormat: Text.PlainText
                        font: root.theme.textFont("micro", { weight: Font.Bold })
                        color: root.theme.inkSecondary
                    }
                }
                Column {
                    width: parent.width - 60
                    spacing: 2

                    Text {
                        width: parent.width
                        text: root.card.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: root.theme.textFont("bodyMedium", { weight: Font.Medium })
                        color: root.theme.ink
                    }
                    Text {
                        width: parent.width
                        text: root.card.subtitle ?? ""
                        textFormat: Text.PlainText
                        font: root.theme.textFont("caption")
                        color: root.theme.inkTertiary
                    }
                }
            }

            // A group of figures: its title, its sentence and one line per figure.
            Column {
                visible: root.kind === "figures"
                width: body.width
                spacing: 4

                Text {
                    visible: text !== ""
                    width: parent.width
                    text: root.card.title ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("bodyMedium", { weight: Font.Medium })
                    color: root.theme.ink
                }
                Text {
                    visible: text !== ""
                    width: parent.width
                    text: root.card.narrative ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
                Repeater {
                    model: root.kind === "figures" ? root.card.figures : []

                    delegate: Item {
                        id: figure

                        required property var modelData

                        objectName: "resultFigure"
                        width: parent.width
                        height: figureLabel.implicitHeight

                        Text {
                            id: figureLabel

                            width: parent.width - figureValue.implicitWidth - 8
                            text: figure.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: root.theme.textFont("caption")
                            color: root.theme.inkSecondary
                        }
                        Text {
                            id: figureValue

                            anchors.right: parent.right
                            text: figure.modelData.value
                            textFormat: Text.PlainText
                            font: root.theme.textFont("caption", { weight: Font.Bold })
                            color: root.theme.ink
                        }
                    }
                }
            }

            // The forecast row of the weather.
            Column {
                visible: root.kind === "weather" && forecast.count > 0
                width: body.width
                topPadding: 12
                spacing: 12

                Rectangle {
                    width: parent.width
                    height: 1
                    color: root.theme.divider
                }
                Row {
                    width: parent.width

                    Repeater {
                        id: forecast

                        model: root.kind === "weather" ? root.card.days : []

                        delegate: Column {
                            id: day

                            required property var modelData

                            objectName: "weatherDay"
                            width: parent.width / Math.max(1, forecast.count)
                            spacing: 4

                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: day.modelData.day
                                textFormat: Text.PlainText
                                font: root.theme.textFont("micro", { weight: Font.Medium })
                                color: root.theme.inkTertiary
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 16
                                height: 16
                                horizontalAlignment: Text.AlignHCenter
                                text: day.modelData.glyph
                                textFormat: Text.PlainText
                                font.family: ControlIcons.family
                                font.pixelSize: 16
                                color: root.theme.inkSecondary
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: day.modelData.temperature
                                textFormat: Text.PlainText
                                font: root.theme.textFont("caption", { weight: Font.Bold, letterSpacing: 0.5 })
                                color: root.theme.ink
                            }
                        }
                    }
                }
            }
        }
    }
}
