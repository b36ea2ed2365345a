pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Help
import Quellory.Ui.Widgets
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// A guide: "In this guide" (more than two sections), then each section with its lead, code blocks,
// step cards and callout; a back-to-top button once scrolled past 400. An unknown slug shows
// "Guide not found.".
PageScaffold {
    id: root

    scrollView: list

    required property HelpGuideModel model

    // Moves the page to `y` over `duration` with the ease-out cubic curve.
    function scrollTo(y, duration) {
        scroll.to = Math.max(0, Math.min(y, list.contentHeight - list.height));
        scroll.duration = duration;
        scroll.restart();
    }

    color: root.theme.background

    NumberAnimation {
        id: scroll

        target: list
        property: "contentY"
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
    }

    HelpPageHeader {
        id: header

        x: Math.max(0, (root.width - width) / 2)
        width: Math.min(root.width, 720)
        theme: root.theme
        title: root.model.title
        onBackRequested: root.model.back()
    }

    Text {
        objectName: "helpGuideNotFound"
        visible: !root.model.found
        anchors.centerIn: parent
        text: "Guide not found."
        textFormat: Text.PlainText
        font: root.theme.textFont("bodyLarge")
        color: root.theme.inkSecondary
    }

    Flickable {
        id: list

        objectName: "helpGuideList"
        visible: root.model.found
        y: header.height
        width: root.width
        height: root.height - header.height
        contentWidth: width
        contentHeight: page.height + 88
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onContentYChanged: root.model.setScrollOffset(contentY)

        Column {
            id: page

            x: Math.max(0, (list.width - width) / 2) + 20
            y: 8
            width: Math.min(list.width, 720) - 40

            HelpCard {
                objectName: "helpContents"
                visible: root.model.showsContents
                theme: root.theme
                width: page.width
                height: visible ? contents.implicitHeight + 32 : 0

                Column {
                    id: contents

                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 6

                    Text {
                        text: "In this guide"
                        textFormat: Text.PlainText
                        font: root.theme.textFont("rowTitle", { weight: Font.Bold })
                        color: root.theme.ink
                    }

                    Repeater {
                        model: root.model.sections
                        delegate: Item {
                            id: entry

                            required property var modelData
                            required property int index

                            objectName: "helpContentsEntry" + entry.index
                            width: contents.width
                            height: entryRow.implicitHeight

                            Row {
                                id: entryRow

                                spacing: 4

                                Text {
                                    width: 24
                                    text: entry.modelData.number
                                    textFormat: Text.PlainText
                                    font: root.theme.textFont("bodyMedium")
                                    color: entryMouse.containsMouse ? root.theme.accent : root.theme.inkSecondary
                                }
                                Text {
                                    width: entry.width - 28
                                    text: entry.modelData.title
                                    textFormat: Text.PlainText
                                    wrapMode: Text.WordWrap
                                    font: root.theme.textFont("bodyMedium")
                                    color: entryMouse.containsMouse ? root.theme.accent : root.theme.ink
                                }
                            }

                            MouseArea {
                                id: entryMouse

                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: {
                                    const target = sections.itemAt(entry.index);
                                    if (target)
                                        root.scrollTo(target.mapToItem(page, 0, 0).y + page.y, 300);
                                }
                            }
                        }
                    }
                }
            }

            Item {
                visible: root.model.showsContents
                width: 1
                height: visible ? 24 : 0
            }

            Repeater {
                id: sections

                model: root.model.sections
                delegate: Column {
                    id: sectionView

                    required property var modelData
                    required property int index

                    objectName: "helpSection" + sectionView.index
                    width: page.width

                    Item {
                        visible: sectionView.index > 0
                        width: parent.width
                        height: visible ? 49 : 0

                        Rectangle {
                            y: 24
                            width: parent.width
                            height: 1
                            color: root.theme.divider
                        }
                    }

                    Text {
                        objectName: "helpSectionTitle"
                        width: parent.width
                        text: sectionView.modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: root.theme.textFont("headlineSmall", { weight: Font.Bold, letterSpacing: -0.2 })
                        color: root.theme.ink
                    }

                    Text {
                        objectName: "helpSectionLead"
                        visible: sectionView.modelData.leadHtml.length > 0
                        width: parent.width
                        topPadding: 12
                        // escaped markup: help_guides.cpp escapes every run and adds only bold and line breaks.
                        text: sectionView.modelData.leadHtml
                        textFormat: Text.StyledText
                        wrapMode: Text.WordWrap
                        lineHeight: 1.6
                        font: root.theme.textFont("bodyLarge")
                        color: root.theme.ink
                    }

                    Column {
                        visible: sectionView.modelData.codeBlocks.length > 0
                        width: parent.width
                        topPadding: 12
                        spacing: 8

                        Repeater {
                            model: sectionView.modelData.codeBlocks
                            delegate: HelpCodeBlock {
                                required property var modelData
                                width: sectionView.width
                                block: modelData as HelpCodeBlockModel
                                theme: root.theme
                            }
                        }
                    }

                    Column {
                        visible: sectionView.modelData.steps.length > 0
                        width: parent.width
                        topPadding: 16
                        spacing: 8

                        Repeater {
                            model: sectionView.modelData.steps
                            delegate: HelpCard {
                                id: stepCard

                                required property var modelData

                                objectName: "helpStep"
                                theme: root.theme
                                width: sectionView.width
                                height: stepRow.implicitHeight + 28

                                Row {
                                    id: stepRow

                                    x: 14
                                    y: 14
                                    width: stepCard.width - 28
                                    spacing: 12

                                    Rectangle {
                                        readonly property color tone: stepCard.modelData.accent.length > 0 ? stepCard.modelData.accent : root.theme.inkMuted
                                        width: 32
                                        height: 32
                                        radius: 8
                                        color: Qt.alpha(tone, 0.10)

                                        Text {
                                            anchors.centerIn: parent
                                            text: stepCard.modelData.icon
                                            textFormat: Text.PlainText
                                            font.family: root.theme.iconFontFamily
                                            font.pixelSize: 16
                                            color: parent.tone
                                            transform: Scale { origin.x: 8; xScale: stepCard.modelData.mirrored && root.LayoutMirroring.enabled ? -1 : 1 }
                                        }
                                    }

                                    Column {
                                        width: stepRow.width - 44
                                        spacing: 2

                                        Row {
                                            spacing: 6

                                            Text {
                                                objectName: "helpStepTitle"
                                                text: stepCard.modelData.title
                                                textFormat: Text.PlainText
                                                font: root.theme.textFont("rowTitle", { weight: Font.Bold })
                                                color: root.theme.ink
                                            }
                                            Rectangle {
                                                visible: stepCard.modelData.accent.length > 0
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 7
                                                height: 7
                                                radius: 3.5
                                                color: stepCard.modelData.accent.length > 0 ? stepCard.modelData.accent : "transparent"
                                            }
                                        }

                                        Text {
                                            // escaped markup: help_guides.cpp escapes every run and adds only bold and line breaks.
                                            width: parent.width
                                            text: stepCard.modelData.textHtml
                                            textFormat: Text.StyledText
                                            wrapMode: Text.WordWrap
                                            lineHeight: 1.6
                                            font: root.theme.textFont("caption")
                                            color: root.theme.inkSecondary
                                        }

                                        Rectangle {
                                            visible: stepCard.modelData.example.length > 0
                                            width: Math.min(parent.width, exampleText.implicitWidth + 16)
                                            height: visible ? exampleText.implicitHeight + 8 : 0
                                            radius: 6
                                            color: root.theme.subtleTint

                                            Text {
                                                id: exampleText

                                                objectName: "helpStepExample"
                                                x: 8
                                                y: 4
                                                width: parent.width - 16
                                                text: stepCard.modelData.example
                                                textFormat: Text.PlainText
                                                elide: Text.ElideRight
                                                font: root.theme.textFont("micro", { italic: true })
                                                color: root.theme.ink
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Item {
                        visible: sectionView.modelData.calloutHtml.length > 0
                        width: parent.width
                        height: visible ? callout.height + 16 : 0

                        Rectangle {
                            id: callout

                            objectName: "helpCallout"
                            y: 16
                            width: parent.width
                            height: calloutRow.implicitHeight + 24
                            radius: 8
                            color: Qt.alpha(sectionView.modelData.calloutColor, 0.07)
                            Accessible.name: sectionView.modelData.calloutLabel

                            Rectangle {
                                width: 3
                                height: parent.height
                                color: sectionView.modelData.calloutColor
                            }

                            Row {
                                id: calloutRow

                                x: 15
                                y: 12
                                width: callout.width - 27
                                spacing: 8

                                Text {
                                    text: sectionView.modelData.calloutIcon
                                    textFormat: Text.PlainText
                                    font.family: root.theme.iconFontFamily
                                    font.pixelSize: 15
                                    color: sectionView.modelData.calloutColor
                                }
                                Text {
                                    // escaped markup: help_guides.cpp escapes every run and adds only bold and line breaks.
                                    width: calloutRow.width - 23
                                    text: sectionView.modelData.calloutHtml
                                    textFormat: Text.StyledText
                                    wrapMode: Text.WordWrap
                                    lineHeight: 1.6
                                    font: root.theme.textFont("caption")
                                    color: root.theme.ink
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    CompactButton {
        objectName: "helpBackToTop"
        visible: root.model.backToTopShown
        opacity: visible ? 1 : 0
        theme: root.theme
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        padding: 10
        accessibilityLabel: "Back to top"
        onClicked: root.scrollTo(0, 400)

        Behavior on opacity {
            NumberAnimation { duration: root.model.backToTopShown ? 200 : 0 }
        }

        Text {
            text: String.fromCodePoint(0xE5D8)
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 20
            color: root.theme.ink
        }
    }
}
