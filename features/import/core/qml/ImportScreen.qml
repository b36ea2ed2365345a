pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Import
import Quellory.Settings.Kit
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The import page: the header with "Back", then, in a scroll area at most 720 wide, the error banner
// and the view of the controller's phase. A focus scope: the page's first button has the keys.
FocusScope {
    id: root

    required property ImportScreenModel screen
    required property WindowTheme theme

    focus: true
    Keys.onBackPressed: root.screen.back()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Back || (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier))) {
            root.screen.back()
            event.accepted = true
        }
    }

    Item {
        id: header

        width: parent.width
        height: 56

        Rectangle {
            objectName: "importBack"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 4
            color: backMouse.containsMouse ? root.theme.subtleTint : "transparent"
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "Back"
            Accessible.onPressAction: root.screen.back()
            Keys.onPressed: event => {
                if (FocusSteps.presses(event.key, event.modifiers)) {
                    root.screen.back()
                    event.accepted = true
                }
            }

            FocusRing { theme: root.theme; shown: parent.activeFocus; radius: 4 }

            SettingsIcon { anchors.centerIn: parent; theme: root.theme; icon: "arrow_back"; size: 18 }
            MouseArea {
                id: backMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.screen.back()
            }
        }
        SpokenText {
            objectName: "importTitle"
            heading: true
            x: 56
            anchors.verticalCenter: parent.verticalCenter
            text: root.screen.title
            textFormat: Text.PlainText
            font: root.theme.textFont("titleLarge")
            color: root.theme.ink
        }
    }

    Flickable {
        id: scroller

        objectName: "importScroll"
        y: header.height
        width: parent.width
        height: parent.height - header.height
        contentHeight: content.height + 16 + 80
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content

            x: Math.max(16, (scroller.width - width) / 2)
            y: 16
            width: Math.min(720, scroller.width - 32)
            spacing: 16

            Rectangle {
                objectName: "importError"
                visible: root.screen.error.length > 0
                width: content.width
                height: errorText.implicitHeight + 24
                radius: 8
                color: root.theme.errorContainer

                SettingsIcon {
                    x: 12
                    y: 12
                    theme: root.theme
                    icon: "error_outline"
                    size: 20
                    color: root.theme.onErrorContainer
                }
                SpokenText {
                    id: errorText
                    x: 40
                    y: 12
                    width: parent.width - 52
                    text: root.screen.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("bodyMedium")
                    color: root.theme.onErrorContainer
                }
            }

            // idle
            Column {
                objectName: "importIdle"
                visible: root.screen.phase === "idle"
                width: content.width
                spacing: 12

                SpokenText {
                    width: parent.width
                    text: root.screen.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("bodyLarge")
                    color: root.theme.ink
                }
                SpokenText {
                    width: parent.width
                    text: root.screen.rerunNote
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
                ImportButton {
                    objectName: "importChoose"
                    focus: true
                    theme: root.theme
                    text: root.screen.chooseLabel
                    enabledAction: root.screen.canChoose
                    onClicked: root.screen.choose()
                }
            }

            // waiting and parsing
            Column {
                objectName: "importStatus"
                visible: root.screen.phase === "waiting" || root.screen.phase === "parsing"
                width: content.width
                spacing: 12

                SpokenText {
                    objectName: "importStatusText"
                    width: parent.width
                    visible: text.length > 0
                    text: root.screen.statusText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("bodyLarge")
                    color: root.theme.ink
                }
                ImportButton {
                    objectName: "importCancel"
                    visible: root.screen.phase === "waiting" || root.screen.cancellable
                    theme: root.theme
                    filled: false
                    text: root.screen.chooseAgainLabel
                    onClicked: root.screen.cancel()
                }
            }

            // preview
            Column {
                objectName: "importPreview"
                visible: root.screen.phase === "preview"
                width: content.width
                spacing: 12

                SpokenText {
                    width: parent.width
                    visible: text.length > 0
                    text: root.screen.fromText
                    textFormat: Text.PlainText
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
                SpokenText {
                    objectName: "importSummary"
                    width: parent.width
                    text: root.screen.summary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("headlineMedium")
                    color: root.theme.ink
                }
                SpokenText {
                    objectName: "importNoticeHeadline"
                    width: parent.width
                    visible: text.length > 0
                    text: root.screen.noticeHeadline
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("bodyMedium")
                    color: root.theme.warning
                }
                ImportCountGrid {
                    width: parent.width
                    theme: root.theme
                    tiles: root.screen.counts
                }
                SpokenText {
                    width: parent.width
                    text: root.screen.rerunNote
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
                SpokenText {
                    visible: root.screen.noticeGroups.length > 0
                    text: "BEFORE YOU IMPORT"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("sectionCaps")
                    color: root.theme.inkMuted
                }
                Repeater {
                    model: root.screen.noticeGroups

                    ImportNoticeGroup {
                        required property var modelData

                        width: content.width
                        theme: root.theme
                        screen: root.screen
                        group: modelData
                    }
                }
                Row {
                    spacing: 12

                    ImportButton {
                        objectName: "importRun"
                        theme: root.theme
                        text: root.screen.importLabel
                        enabledAction: root.screen.canImport
                        onClicked: root.screen.startImport()
                    }
                    ImportButton {
                        objectName: "importChooseAgain"
                        theme: root.theme
                        filled: false
                        text: root.screen.chooseAgainLabel
                        onClicked: root.screen.chooseAgain()
                    }
                }
            }

            // running
            Column {
                objectName: "importRunning"
                visible: root.screen.phase === "running"
                width: content.width
                spacing: 12

                SpokenText {
                    width: parent.width
                    text: root.screen.runningTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("titleLarge")
                    color: root.theme.ink
                }
                ProgressBar {
                    width: parent.width
                    from: 0
                    to: 1
                    value: Math.max(0, root.screen.progress)
                    indeterminate: root.screen.progress < 0
                }
                SpokenText {
                    visible: text.length > 0
                    text: root.screen.progressText
                    textFormat: Text.PlainText
                    font: root.theme.textFont("bodyMedium", { features: { "tnum": 1 } })
                    color: root.theme.inkSecondary
                }
                SpokenText {
                    visible: root.screen.paused
                    width: parent.width
                    text: "Pausing briefly, the server asked us to slow down."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("bodyMedium")
                    color: root.theme.warning
                }
                SpokenText {
                    width: parent.width
                    text: "A large export can take a few minutes. Leave this screen open, the summary appears here when it finishes."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
            }

            // done
            Column {
                objectName: "importDone"
                visible: root.screen.phase === "done"
                width: content.width
                spacing: 12

                SpokenText {
                    objectName: "importResultHeadline"
                    width: parent.width
                    text: root.screen.resultHeadline
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: root.theme.textFont("headlineMedium")
                    color: root.theme.ink
                }
                ImportCountGrid {
                    width: parent.width
                    theme: root.theme
                    tiles: root.screen.resultCounts
                }
                Repeater {
                    model: root.screen.resultLines

                    Row {
                        id: resultLine

                        required property var modelData

                        spacing: 8

                        SettingsIcon {
                            visible: resultLine.modelData.kind === "info"
                            theme: root.theme
                            icon: "info"
                            size: 18
                        }
                        SpokenText {
                            width: content.width - 26
                            text: resultLine.modelData.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: root.theme.textFont("bodyMedium")
                            color: resultLine.modelData.kind === "warning" ? root.theme.warning : root.theme.inkSecondary
                        }
                    }
                }
                Column {
                    visible: root.screen.failureHeading.length > 0
                    width: parent.width
                    spacing: 8

                    SpokenText {
                        text: root.screen.failureHeading
                        textFormat: Text.PlainText
                        font: root.theme.textFont("titleMedium")
                        color: root.theme.ink
                    }
                    Repeater {
                        model: root.screen.failureRows

                        Column {
                            id: failureRow

                            required property var modelData

                            width: content.width
                            SpokenText {
                                width: parent.width
                                text: failureRow.modelData.label
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: root.theme.textFont("bodyMedium")
                                color: root.theme.ink
                            }
                            SpokenText {
                                width: parent.width
                                text: failureRow.modelData.message
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: root.theme.textFont("caption")
                                color: root.theme.inkSecondary
                            }
                        }
                    }
                    SpokenText {
                        visible: text.length > 0
                        text: root.screen.failureMore
                        textFormat: Text.PlainText
                        font: root.theme.textFont("caption")
                        color: root.theme.inkSecondary
                    }
                    SpokenText {
                        width: parent.width
                        text: root.screen.failureFooter
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: root.theme.textFont("caption")
                        color: root.theme.inkSecondary
                    }
                }
                ImportButton {
                    objectName: "importFinish"
                    theme: root.theme
                    text: "Done"
                    onClicked: root.screen.finish()
                }
            }
        }
    }
}
