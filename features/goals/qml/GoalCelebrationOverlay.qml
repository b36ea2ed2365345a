pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Goals
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The goal celebration over the whole window: a dimmed backdrop with falling confetti and the card
// with the medallion, "GOAL ACHIEVED", the title, the figures, the dates, the XP and "Nice.". The
// card's timing is the host's GoalCelebrationState; once dismissed the overlay fades out over 260 ms
// and the host clears the celebration.
Item {
    id: overlay

    required property GoalCelebrationHostModel host
    required property WindowTheme theme

    readonly property GoalCelebrationState card: overlay.host.card
    // The main timeline's place: run here over the card's 1.5 s, whose thresholds (feedback, details)
    // the card keeps; at its end at once under reduced motion.
    property real t: 0
    readonly property bool reduced: overlay.theme.reducedMotion
    readonly property color warmBrown: overlay.theme.dark ? "#C49A60" : "#87602E"
    // The confetti's place in its 6 s loop, while the card runs it.
    property real confetti

    NumberAnimation {
        id: entranceRun

        target: overlay
        property: "t"
        from: 0
        to: 1
        duration: overlay.card ? overlay.card.entranceMs : 1500
    }

    function runEntrance() {
        entranceRun.stop()
        overlay.t = overlay.reduced ? 1 : 0
        if (overlay.card && !overlay.reduced)
            entranceRun.start()
    }
    onCardChanged: overlay.runEntrance()
    // Made for a celebration already under way: it starts its entrance and takes the keys at once.
    Component.onCompleted: {
        overlay.runEntrance()
        if (overlay.visible)
            overlay.forceActiveFocus()
    }

    NumberAnimation on confetti {
        from: 0
        to: 1
        duration: overlay.card ? overlay.card.decorativeMs : 6000
        loops: Animation.Infinite
        running: !!overlay.card && overlay.card.decorativeRunning && overlay.visible
    }

    function interval(a: real, b: real): real {
        return Math.max(0, Math.min(1, (overlay.t - a) / (b - a)))
    }
    function easeOut(x: real): real {
        return 1 - Math.pow(1 - x, 3)
    }

    objectName: "goalCelebration"
    visible: overlay.host.shown
    opacity: overlay.card && overlay.card.dismissing ? 0 : 1
    focus: overlay.visible

    Behavior on opacity {
        NumberAnimation {
            duration: 260
            onRunningChanged: {
                if (!running && overlay.card && overlay.card.dismissing)
                    overlay.host.finish()
            }
        }
    }

    Keys.onPressed: event => {
        if (overlay.card && overlay.card.keyEvent(event.key, true, event.isAutoRepeat))
            event.accepted = true
    }
    onVisibleChanged: {
        if (overlay.visible)
            overlay.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.alpha(overlay.theme.background, 0.96)
        opacity: overlay.easeOut(overlay.interval(0, 0.18))

        TapHandler {
            onTapped: overlay.card?.dismiss()
        }
    }

    Repeater {
        model: overlay.reduced ? 0 : 44

        delegate: Rectangle {
            id: piece

            required property int index
            readonly property real phase: (piece.index * 0.6180339) % 1
            readonly property real fall: ((0.7 + (piece.index % 7) * 0.1) * overlay.confetti + piece.phase) % 1

            x: ((piece.index * 0.37) % 1) * overlay.width
               + Math.sin(piece.phase * 6.28 + overlay.confetti * 9.4) * (8 + (piece.index % 5) * 5)
            y: piece.fall * (overlay.height + 60) - 30
            width: 5 + (piece.index % 6)
            height: 9 + (piece.index % 8)
            radius: 1.5
            rotation: (piece.phase + overlay.confetti * (1 + piece.index % 3)) * 360
            opacity: 0.9 * overlay.easeOut(overlay.interval(0, 0.18))
            color: ["#E2725B", "#B58A4C", "#7A8560", "#C79472", "#EF9A8A"][piece.index % 5]
        }
    }

    Rectangle {
        id: cardBox

        objectName: "goalCelebrationCard"
        anchors.centerIn: parent
        width: Math.min(380, overlay.width - 40)
        height: cardColumn.implicitHeight + 52
        radius: 12
        color: overlay.theme.surface
        border.width: 1
        border.color: overlay.theme.divider
        Accessible.role: Accessible.Dialog
        Accessible.name: overlay.host.accessibleText

        Column {
            id: cardColumn

            x: 20
            y: 20
            width: cardBox.width - 40
            spacing: 0

            Item {
                width: cardColumn.width
                height: 116

                Rectangle {
                    id: medallion

                    readonly property real x2: overlay.interval(0.10, 0.42)

                    anchors.centerIn: parent
                    width: 96
                    height: 96
                    radius: 48
                    opacity: overlay.reduced ? 1 : overlay.interval(0.10, 0.22)
                    scale: overlay.reduced ? 1 : (medallion.x2 < 0.7 ? 2.4 - 1.5 * Math.pow(medallion.x2 / 0.7, 2)
                                                                       : 0.9 + 0.1 * overlay.easeOut((medallion.x2 - 0.7) / 0.3))
                    gradient: Gradient {
                        GradientStop { position: 0; color: "#C79472" }
                        GradientStop { position: 0.6; color: "#B58A4C" }
                        GradientStop { position: 1; color: "#C45A47" }
                    }

                    Text {
                        anchors.centerIn: parent
                        text: "\ue876"
                        textFormat: Text.PlainText
                        font.family: overlay.theme.iconFontFamily
                        font.pixelSize: 48
                        color: "#FDFBF6"
                    }
                }
            }

            Column {
                width: cardColumn.width
                topPadding: 16
                spacing: 8
                opacity: overlay.reduced ? 1 : overlay.easeOut(overlay.interval(0.45, 0.70))

                Text {
                    width: cardColumn.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "GOAL ACHIEVED"
                    textFormat: Text.PlainText
                    color: overlay.warmBrown
                    font: overlay.theme.textFont("caption", { weight: Font.Bold, letterSpacing: 1.8 })
                }
                Text {
                    objectName: "goalCelebrationTitle"
                    width: cardColumn.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: overlay.host.title
                    textFormat: Text.PlainText
                    color: overlay.theme.ink
                    font: overlay.theme.textFont("titleLarge")
                }
            }

            Column {
                width: cardColumn.width
                topPadding: 20
                spacing: 12
                visible: !!overlay.card && overlay.card.detailsShown
                opacity: overlay.reduced ? 1 : overlay.easeOut(overlay.interval(0.60, 0.92))

                Flow {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(cardColumn.width, overlay.host.stats.length * 116 - 20)
                    spacing: 20

                    Repeater {
                        model: overlay.host.stats

                        delegate: Column {
                            id: stat

                            required property var modelData

                            width: 96

                            Text {
                                width: 96
                                horizontalAlignment: Text.AlignHCenter
                                text: stat.modelData.text
                                textFormat: Text.PlainText
                                fontSizeMode: Text.HorizontalFit
                                color: overlay.theme.ink
                                font: overlay.theme.textFont("titleLarge", { weight: Font.Bold })
                            }
                            Text {
                                width: 96
                                horizontalAlignment: Text.AlignHCenter
                                text: stat.modelData.caption
                                textFormat: Text.PlainText
                                color: overlay.theme.inkTertiary
                                font: overlay.theme.textFont("caption")
                            }
                        }
                    }
                }
                Text {
                    width: cardColumn.width
                    horizontalAlignment: Text.AlignHCenter
                    text: overlay.host.datesText
                    textFormat: Text.PlainText
                    color: overlay.theme.inkTertiary
                    font: overlay.theme.textFont("caption")
                }
                Rectangle {
                    visible: overlay.host.xpText !== ""
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: xp.implicitWidth + 24
                    height: xp.implicitHeight + 8
                    radius: 4
                    color: Qt.alpha("#B58A4C", 0.12)
                    border.color: Qt.alpha("#B58A4C", 0.3)

                    Text {
                        id: xp

                        anchors.centerIn: parent
                        text: overlay.host.xpText
                        textFormat: Text.PlainText
                        color: overlay.theme.ink
                        font: overlay.theme.textFont("caption", { weight: Font.Bold, letterSpacing: 0.5 })
                    }
                }
                Text {
                    visible: overlay.host.leveledUp
                    width: cardColumn.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Level up!"
                    textFormat: Text.PlainText
                    color: overlay.theme.accent
                    font: overlay.theme.textFont("caption", { weight: Font.Bold })
                }
            }

            Item {
                width: cardColumn.width
                height: 32 + nice.height

                Pressable {
                    id: nice

                    objectName: "goalCelebrationNice"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 32
                    theme: overlay.theme
                    width: niceText.implicitWidth + 64
                    height: niceText.implicitHeight + 24
                    borderRadius: 8
                    label: "Nice."
                    onActivated: overlay.card?.dismiss()

                    Rectangle {
                        parent: nice
                        anchors.fill: parent
                        z: -1
                        radius: 8
                        color: "#87602E"
                    }
                    Text {
                        id: niceText

                        text: "Nice."
                        textFormat: Text.PlainText
                        color: "#FFFFFF"
                        font: overlay.theme.textFont("labelLarge", { weight: Font.Bold, letterSpacing: 0.1 })
                    }
                }
            }
        }
    }
}
