import QtQuick
import Quellory.Tasks.DaySections
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// Today's Looking Back memory in one strip at the top of the Today list: an icon (its own in the
// first-run form), the headline with the main item's title, and an arrow; a click, Enter or Space
// opens the memory sheet. It slides in once; more than half of it in view counts the memory as
// seen. Nothing without a memory.
Item {
    id: root

    required property LookingBackBarModel bar
    required property WindowTheme theme
    // The list the bar scrolls in, for how much of it is in view.
    property Flickable viewport: null

    readonly property real visibleFraction: {
        if (!root.viewport || !root.bar.shown || strip.height <= 0)
            return 0
        // Read so that the fraction follows the scrolling.
        root.viewport.contentY; root.viewport.height
        const top = strip.mapToItem(root.viewport, 0, 0).y
        const shownHeight = Math.min(top + strip.height, root.viewport.height) - Math.max(top, 0)
        return Math.max(0, shownHeight) / strip.height
    }

    objectName: "lookingBackBar"
    visible: root.bar.shown
    implicitHeight: visible ? strip.height + 12 : 0

    onVisibleFractionChanged: root.bar.reportVisibleFraction(root.visibleFraction)
    Component.onCompleted: {
        entrance.start()
        root.bar.reportVisibleFraction(root.visibleFraction)
    }

    // The first-run form counts as seen once a frame of it was drawn.
    Timer {
        interval: 0
        running: root.bar.shown && root.bar.firstRun
        onTriggered: root.bar.firstRunShown()
    }

    Pressable {
        id: strip

        objectName: "lookingBackStrip"
        x: 20
        y: 6 + slide
        width: root.width - 40
        height: Math.max(44, line.implicitHeight + 20)
        opacity: 0
        theme: root.theme
        borderRadius: 12
        label: root.bar.spokenText
        onActivated: {
            const at = strip.mapToItem(null, 0, 0)
            root.bar.open(at.x, at.y, strip.width, strip.height)
        }

        property real slide: strip.height * 0.06

        ParallelAnimation {
            id: entrance

            NumberAnimation {
                target: strip; property: "opacity"; from: 0; to: 1
                duration: root.theme.reducedMotion ? 0 : 300
                easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
            NumberAnimation {
                target: strip; property: "slide"; from: strip.height * 0.06; to: 0
                duration: root.theme.reducedMotion ? 0 : 300
                easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }

        Rectangle {
            width: strip.width
            height: strip.height
            radius: 12
            color: strip.hovered ? Qt.tint(root.theme.surface, Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.03))
                                 : root.theme.surface
            border.width: 1
            border.color: root.theme.divider

            Behavior on color {
                ColorAnimation { duration: 150 }
            }

            Row {
                x: 14
                width: parent.width - 28
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                Text {
                    objectName: root.bar.firstRun ? "lookingBackFirstRunIcon" : "lookingBackIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.theme.iconText(root.bar.firstRun ? 0xE5C5 : 0xE889)
                    textFormat: Text.PlainText
                    color: root.bar.firstRun ? Qt.rgba(root.theme.accent.r, root.theme.accent.g, root.theme.accent.b, 0.7)
                                             : root.theme.inkTertiary
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 15
                }
                Text {
                    id: line

                    objectName: "lookingBackHeadline"
                    width: parent.width - 15 - 11 - 10 - 8
                    anchors.verticalCenter: parent.verticalCenter
                    // escaped markup: the headline in bold, then the main item's title
                    text: "<b>" + root.escaped(root.bar.headline) + "</b>"
                          + (root.bar.heroTitle.length > 0 ? "&nbsp;&nbsp;·&nbsp;&nbsp;<font color=\"" + root.theme.inkSecondary + "\">"
                                                            + root.escaped(root.bar.heroTitle) + "</font>" : "")
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: root.theme.ink
                    font: root.theme.textFont("bodyMedium")
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.theme.iconText(0xE5E1)
                    textFormat: Text.PlainText
                    color: root.theme.inkMuted
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 11
                }
            }
        }
    }

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
}
