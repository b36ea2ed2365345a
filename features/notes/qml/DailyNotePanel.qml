pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// Today's daily note in the side detail panel, by the state of its load: four placeholder lines
// once a load has lasted 150 ms, the failure text that a tap retries, "No daily note", or the note's
// editor (given as `editor`, made by the panel for the note).
Item {
    id: root

    required property DailyNotePanelModel panel
    required property WindowTheme theme
    default property alias editor: holder.data

    Column {
        id: loading

        objectName: "dailyNoteLoading"
        visible: root.panel.state === "loading" && root.panel.loadingShown
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: root.panel.loadingLabel

        Repeater {
            model: [1, 0.85, 0.7, 0.45]

            Rectangle {
                required property real modelData

                width: loading.width * modelData
                height: 12
                radius: 3
                color: root.theme.hoverOverlay
            }
        }
    }

    // After a failed load the text is a button that loads again.
    Text {
        id: message

        readonly property bool retries: root.panel.state === "failed"

        objectName: "dailyNoteMessage"
        visible: root.panel.state === "failed" || root.panel.state === "none"
        activeFocusOnTab: message.retries
        Accessible.role: message.retries ? Accessible.Button : Accessible.StaticText
        Accessible.name: message.text
        Accessible.onPressAction: if (message.retries) root.panel.retry()
        Keys.onPressed: event => {
            if (message.retries && FocusSteps.presses(event.key, event.modifiers)) {
                root.panel.retry();
                event.accepted = true;
            }
        }
        x: 16
        y: 16
        width: root.width - 32
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: root.panel.state === "failed"
              ? root.panel.failureText + root.panel.failureAction + root.panel.failureTail
              : root.panel.noneText
        color: root.theme.inkMuted
        font: root.theme.textFont("bodyMedium")

        TapHandler {
            enabled: message.retries
            onTapped: root.panel.retry()
        }
        HoverHandler {
            enabled: message.retries
            cursorShape: Qt.PointingHandCursor
        }
        FocusRing {
            theme: root.theme
            shown: message.activeFocus
            outset: 4
        }
    }

    Item {
        id: holder

        objectName: "dailyNoteEditor"
        visible: root.panel.state === "note"
        anchors.fill: parent
    }
}
