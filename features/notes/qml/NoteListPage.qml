pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The frame of a note list screen, at most 720 wide: while the notes load (or `pending`) the title
// over placeholder rows that appear after 150 ms; a failed load with Retry; otherwise the header,
// then the rows (month and day headers, notes) or the empty state, with pull to refresh and the
// selection bar.
Item {
    id: root

    required property NoteListScreenBase screen
    required property WindowTheme theme
    property string title
    // What the placeholder says it is loading ("journal").
    property string loadingWhat
    property bool pending: false
    property string emptyTitle
    property string emptyText
    // The empty state's button; none when empty.
    property string emptyActionText
    // Under the title: the count line and the header's buttons.
    property Component headerExtras: null

    signal emptyActionTriggered()

    readonly property bool loading: root.screen.loadState === "loading" || (root.screen.loadState === "loaded" && root.pending)
    readonly property real contentWidth: Math.min(720, root.width - 32)

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    Column {
        id: placeholder

        objectName: "noteListLoading"
        visible: root.loading
        x: (root.width - root.contentWidth) / 2
        y: 24
        width: root.contentWidth
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: "Loading " + root.loadingWhat

        Text {
            text: root.title
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleLarge")
        }
        Repeater {
            model: 5

            Rectangle {
                id: skeletonRow

                required property int index

                objectName: "noteRowSkeleton" + skeletonRow.index
                visible: shownLater.shown
                width: placeholder.width
                height: 52
                radius: 8
                color: root.theme.hoverOverlay
            }
        }
        Timer {
            id: shownLater

            property bool shown: false

            interval: 150
            running: root.loading
            onRunningChanged: if (!running) shownLater.shown = false
            onTriggered: shownLater.shown = true
        }
    }

    Column {
        objectName: "noteListFailed"
        visible: root.screen.loadState === "failed"
        anchors.centerIn: parent
        width: Math.min(420, root.width - 32)
        spacing: 12

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Couldn't load your notes"
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleMedium")
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screen.failureText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        Pressable {
            objectName: "noteListRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            label: "Retry"
            width: retryText.implicitWidth + 32
            height: 36
            borderRadius: 18
            hoverColor: root.theme.surfaceSunken
            onActivated: root.screen.retry()

            Text {
                id: retryText

                text: "Retry"
                textFormat: Text.PlainText
                color: root.theme.accent
                font: root.theme.textFont("labelLarge")
            }
        }
    }

    ListView {
        id: list

        objectName: "noteListRows"
        visible: root.screen.loadState === "loaded" && !root.pending
        x: (root.width - root.contentWidth) / 2
        width: root.contentWidth
        height: root.height - (selectionBar.visible ? selectionBar.height : 0)
        clip: true
        model: root.screen.rows
        header: Column {
            width: list.width
            topPadding: 24
            bottomPadding: 8
            spacing: 4

            Text {
                text: root.title
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("titleLarge")
            }
            Loader {
                width: list.width
                sourceComponent: root.headerExtras
            }
        }
        footer: Item {
            width: list.width
            height: list.count > 0 ? 80 : emptyState.height + 48

            Column {
                id: emptyState

                objectName: "noteListEmpty"
                visible: list.count === 0
                y: 48
                width: list.width
                spacing: 10

                Text {
                    objectName: "noteListEmptyTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.emptyTitle
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("titleMedium")
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.emptyText
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("bodyMedium")
                }
                Pressable {
                    objectName: "noteListEmptyAction"
                    visible: root.emptyActionText.length > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    theme: root.theme
                    label: root.emptyActionText
                    width: emptyActionCaption.implicitWidth + 32
                    height: 36
                    borderRadius: 18
                    hoverColor: root.theme.surfaceSunken
                    onActivated: root.emptyActionTriggered()

                    Rectangle {
                        width: emptyActionCaption.implicitWidth + 32
                        height: 36
                        radius: 18
                        color: root.theme.accent

                        Text {
                            id: emptyActionCaption

                            anchors.centerIn: parent
                            text: root.emptyActionText
                            textFormat: Text.PlainText
                            color: root.theme.onFill
                            font: root.theme.textFont("labelLarge")
                        }
                    }
                }
            }
        }
        delegate: Item {
            id: slot

            required property var modelData

            width: list.width
            height: slot.modelData.kind === "entry" ? entrance.height : headerLine.height

            Text {
                id: headerLine

                objectName: slot.modelData.kind === "month" ? "journalMonthHeader" : "journalDayHeader"
                visible: slot.modelData.kind !== "entry"
                width: slot.width
                topPadding: slot.modelData.kind === "month" ? (slot.modelData.first ? 4 : 20) : 10
                bottomPadding: 4
                height: headerLine.visible ? headerLine.implicitHeight : 0
                text: slot.modelData.text ?? ""
                textFormat: Text.PlainText
                color: slot.modelData.kind === "month" ? root.theme.inkTertiary : root.theme.inkSecondary
                font: root.theme.textFont(slot.modelData.kind === "month" ? "caption" : "labelLarge")
            }
            SlideUpEntrance {
                id: entrance

                visible: slot.modelData.kind === "entry"
                objectName: "noteEntrance_" + slot.modelData.id
                theme: root.theme
                width: slot.width
                height: entrance.visible ? noteRow.height : 0
                animate: !list.moving
                delay: slot.modelData.delay ?? 0

                NoteListRow {
                    id: noteRow

                    width: slot.width
                    modelData: slot.modelData
                    screen: root.screen
                    theme: root.theme
                    compact: slot.modelData.compact ?? false
                }
            }
        }
    }

    MultiSelectBar {
        id: selectionBar

        objectName: "multiSelectBar"
        visible: root.screen.selection.selecting
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        selection: root.screen.selection
        theme: root.theme
    }
    Shortcut {
        sequence: "Escape"
        enabled: root.visible && root.screen.selection.selecting
        onActivated: root.screen.selection.exit()
    }
    Shortcut {
        sequence: "Ctrl+A"
        enabled: root.visible && root.screen.selection.selecting
                 && !(root.Window.activeFocusItem instanceof TextInput || root.Window.activeFocusItem instanceof TextEdit)
        onActivated: root.screen.selection.selectAll()
    }
}
