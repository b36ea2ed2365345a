pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Account.Welcome
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The welcome a new user meets, and its replay from Settings (Done instead of the choices). The
// layout's numbers and texts come from the model; the sections rise in one after another.
Rectangle {
    id: page

    required property WindowTheme theme
    required property WelcomeModel model

    readonly property var shape: page.model.layout(page.width, page.height)
    readonly property bool instant: page.theme.reducedMotion
    readonly property string firstChoice: page.model.replay ? ""
                                        : page.model.offersNote ? "note" : page.model.offersTask ? "task" : "organize"

    objectName: page.model.replay ? "welcomeReplayPage" : "welcomePage"
    color: page.theme.background

    component SectionEntrance: Item {
        id: entrance

        required property int index
        default property alias content: holder.data
        property real progress: page.instant ? 1 : 0

        objectName: "welcome-section-" + entrance.index
        width: parent ? parent.width : 0
        implicitHeight: holder.childrenRect.height
        opacity: entrance.progress

        Item {
            id: holder

            width: entrance.width
            y: (1 - entrance.progress) * entrance.height * 0.1
        }

        SequentialAnimation {
            running: !page.instant
            PauseAnimation { duration: 80 * entrance.index }
            NumberAnimation {
                target: entrance
                property: "progress"
                to: 1
                duration: 300
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1, 1]
            }
        }
    }

    component FeatureRow: Row {
        id: feature

        required property int glyph
        required property string title
        required property string description

        width: parent ? parent.width : 0
        topPadding: 4
        bottomPadding: 4
        spacing: 12
        Accessible.name: feature.title + ". " + feature.description

        Label {
            y: 2
            textFormat: Text.PlainText
            text: page.theme.iconText(feature.glyph)
            font.family: page.theme.iconFontFamily
            font.pixelSize: 18
            color: page.theme.inkTertiary
        }
        // The title in bold ink, then the description, on one line while they fit.
        Flow {
            width: feature.width - 30

            Label {
                textFormat: Text.PlainText
                text: feature.title + ". "
                color: page.theme.ink
                font: page.theme.textFont("caption", { weight: Font.Bold })
            }
            Label {
                width: Math.min(implicitWidth, parent.width)
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: feature.description
                color: page.theme.inkSecondary
                font: page.theme.textFont("caption")
            }
        }
    }

    component StartCard: Rectangle {
        id: card

        required property string choice
        required property int glyph
        required property string title
        required property string description

        objectName: "startCard-" + card.choice
        width: parent ? parent.width : 0
        height: cardColumn.implicitHeight + 24
        radius: 8
        color: cardArea.containsMouse || card.activeFocus ? page.theme.surfaceRaised : page.theme.surface
        border.color: page.theme.border
        activeFocusOnTab: !page.model.leaving
        // The page opens with the keys on its first card.
        focus: card.choice === page.firstChoice
        Accessible.role: Accessible.Button
        Accessible.name: card.title
        Accessible.description: card.description
        Accessible.onPressAction: page.choose(card.choice)
        Keys.onPressed: event => page.pressKey(event, card.choice)

        FocusRing {
            theme: page.theme
            shown: card.activeFocus
        }

        Row {
            id: cardColumn

            x: 12
            y: 12
            spacing: 12
            Label {
                textFormat: Text.PlainText
                text: page.theme.iconText(card.glyph)
                font.family: page.theme.iconFontFamily
                font.pixelSize: 22
                color: page.theme.info
            }
            Column {
                width: card.width - 58
                Label {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: card.title
                    color: page.theme.ink
                    font: page.theme.textFont("rowTitle")
                }
                Label {
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: card.description
                    color: page.theme.inkSecondary
                    font: page.theme.textFont("caption")
                }
            }
        }
        MouseArea {
            id: cardArea

            anchors.fill: parent
            hoverEnabled: true
            enabled: !page.model.leaving
            onClicked: page.choose(card.choice)
        }
    }

    // A link line under the cards: a keyboard stop that Enter or Space follows.
    component WelcomeLink: Text {
        id: link

        required property string choice
        required property string name

        height: Math.max(44, implicitHeight)
        verticalAlignment: Text.AlignVCenter
        activeFocusOnTab: !page.model.leaving
        Accessible.role: Accessible.Link
        Accessible.name: link.name
        Accessible.onPressAction: page.choose(link.choice)
        Keys.onPressed: event => page.pressKey(event, link.choice)

        FocusRing {
            theme: page.theme
            shown: link.activeFocus
            radius: 6
        }
        MouseArea {
            anchors.fill: parent
            enabled: !page.model.leaving
            cursorShape: Qt.PointingHandCursor
            onClicked: page.choose(link.choice)
        }
    }

    function choose(choice) {
        if (!page.model.leaving)
            page.model.choose(choice)
    }

    // Enter and Space on a card or link choose it.
    function pressKey(event, choice) {
        if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            page.choose(choice)
            event.accepted = true
        }
    }

    Item {
        id: surface

        anchors.fill: parent
        opacity: page.model.leaving ? 0 : 1

        Behavior on opacity {
            NumberAnimation {
                duration: page.instant ? 0 : 180
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1]
            }
        }

        Flickable {
            id: scroller

            anchors.fill: parent
            anchors.leftMargin: page.shape.horizontalPadding
            anchors.rightMargin: page.shape.horizontalPadding
            anchors.topMargin: page.shape.verticalPadding
            anchors.bottomMargin: page.shape.verticalPadding
            contentHeight: Math.max(column.implicitHeight, height)
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column

                width: Math.min(560, scroller.width)
                x: (scroller.width - width) / 2
                y: Math.max(0, (scroller.height - implicitHeight) / 2)
                spacing: page.shape.sectionGap

                SectionEntrance {
                    index: 0

                    Column {
                        width: parent.width
                        spacing: 0

                        LogoPicture {
                            objectName: "welcomeLogo"
                            visible: page.shape.showLogo
                            width: 44
                            height: visible ? 44 : 0
                        }
                        Item {
                            width: 1
                            height: page.shape.showLogo ? 12 : 0
                        }
                        Text {
                            objectName: "welcomeTitle"
                            width: parent.width
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: page.shape.title
                            color: page.theme.ink
                            font: page.theme.textFont("heroTitle")
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Item {
                            width: 1
                            height: 8
                        }
                        SpokenText {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "Tasks, notes and projects are linked, so you can open one from another."
                            color: page.theme.inkSecondary
                            font: page.theme.textFont("bodyMedium")
                        }
                    }
                }

                SectionEntrance {
                    index: 1
                    visible: page.shape.showFeatures

                    Column {
                        objectName: "welcomeFeatures"
                        width: parent.width

                        FeatureRow {
                            glyph: 0xF634
                            title: "Tasks and your day"
                            description: "Today, the week ahead and an Inbox."
                        }
                        FeatureRow {
                            glyph: 0xF030F
                            title: "Notes and a journal"
                            description: "Notes, and a page for each day."
                        }
                        FeatureRow {
                            glyph: 0xEE36
                            title: "Projects and areas"
                            description: "Group work by what it is for."
                        }
                    }
                }

                SectionEntrance {
                    index: 2

                    Column {
                        width: parent.width
                        spacing: 0

                        Column {
                            visible: !page.model.replay
                            width: parent.width
                            spacing: 0

                            Text {
                                width: parent.width
                                textFormat: Text.PlainText
                                text: "Where do you want to start?"
                                color: page.theme.ink
                                font: page.theme.textFont("titleMedium")
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Item {
                                width: 1
                                height: 12
                            }
                            // Each card shows once the window can do what it offers.
                            StartCard {
                                visible: page.model.offersNote
                                choice: "note"
                                glyph: 0xF030F
                                title: "Write today's note"
                                description: "A page for today, as short or as long as you like."
                            }
                            Item {
                                visible: page.model.offersNote
                                width: 1
                                height: 8
                            }
                            StartCard {
                                visible: page.model.offersTask
                                choice: "task"
                                glyph: 0xF634
                                title: "Add a task"
                                description: "Something you need to do, today or later."
                            }
                            Item {
                                visible: page.model.offersTask
                                width: 1
                                height: 8
                            }
                            StartCard {
                                choice: "organize"
                                glyph: 0xEE36
                                title: "Organize your work"
                                description: "An area first, then a project inside it."
                            }
                            Item {
                                width: 1
                                height: 16
                            }
                            WelcomeLink {
                                objectName: "lookAroundButton"
                                choice: "look_around"
                                name: "Look around first"
                                textFormat: Text.PlainText
                                text: "Look around first"
                                font.underline: true
                                color: page.theme.ink
                                font.pixelSize: page.theme.textFont("caption").pixelSize
                            }
                            WelcomeLink {
                                objectName: "helpCenterButton"
                                choice: "help"
                                name: "Open the help center"
                                textFormat: Text.StyledText
                                text: "New here? The <u>help center</u> has a guide to each part."
                                color: page.theme.inkSecondary
                                font: page.theme.textFont("caption")
                            }
                            Item {
                                width: 1
                                height: 16
                            }
                            SpokenText {
                                objectName: "verifyEmailLine"
                                visible: page.model.verifyLine.length > 0
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: page.model.verifyLine
                                color: page.theme.inkSecondary
                                font: page.theme.textFont("caption")
                            }
                        }

                        ThemedButton {
                            objectName: "welcomeDoneButton"
                            theme: page.theme
                            kind: "filled"
                            visible: page.model.replay
                            focus: page.model.replay
                            text: "Done"
                            implicitWidth: 176
                            implicitHeight: 48
                            onClicked: page.model.done()
                        }
                    }
                }
            }
        }
    }
}
