pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Notes
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One note's page: "Back", then the editor pane at most 720 wide: the title, the details line and
// the note's blocks, with the placeholder over an empty body, and beside it the note's connections.
// Ctrl+F opens the find bar above the pane.
Item {
    id: root

    required property NotePageModel page
    required property WindowTheme theme
    readonly property real padding: root.width < 600 ? 16 : 24
    // The note's connections, when the window gives them: beside the editor, out of focus mode and not for a
    // day's note the service does not have yet.
    property Item connections: null
    // The note's attachments section, above the connections in the same column.
    property Item attachments: null
    readonly property bool showsConnections: root.connections !== null && root.page.state === "loaded" && !root.page.focusMode
                                             && !root.page.journalDraft
    // A share of the page, kept between a readable minimum and what a side column needs.
    readonly property real connectionsWidth: root.showsConnections ? Math.round(Math.max(220, Math.min(320, root.width * 0.28))) : 0
    readonly property real editorAreaWidth: root.width - root.connectionsWidth

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    // Ctrl+F goes to the note page that holds the focus; with the focus in none, to the one that
    // takes it unfocused (the routed page, not the side panel's), so two shown pages never both
    // claim the key.
    property bool takesFindKeyUnfocused: true
    // "here" while the focus is in this page, "other" while it is in another note page, else "".
    readonly property string focusPlace: {
        for (let item = root.Window.activeFocusItem; item; item = item.parent)
            if (item instanceof NotePage)
                return item === root ? "here" : "other";
        return "";
    }

    // The find bar (a Repeater, as its delegate uses this file's ids), at most 720 wide.
    readonly property NoteFindBar findBar: findRepeater.count > 0 ? findRepeater.itemAt(0) as NoteFindBar : null

    Shortcut {
        sequences: ["Ctrl+F"]
        enabled: root.visible && root.findBar !== null && (root.focusPlace === "here" || (root.focusPlace === "" && root.takesFindKeyUnfocused))
        onActivated: {
            root.page.find.openBar();
            root.findBar.field.forceActiveFocus();
            root.findBar.field.selectAll();
        }
    }

    Repeater {
        id: findRepeater

        model: root.page.find !== null ? 1 : 0

        delegate: NoteFindBar {
            visible: root.page.find.open
            x: Math.max(16, (root.editorAreaWidth - width) / 2)
            y: 52
            width: Math.min(720, root.editorAreaWidth - 32)
            height: implicitHeight
            find: root.page.find
            theme: root.theme
            // The note takes the keys back.
            onClosed: root.forceActiveFocus()
        }
    }

    Pressable {
        id: backButton

        objectName: "notePageBack"
        x: 16
        y: 12
        theme: root.theme
        width: 32
        height: 32
        borderRadius: 8
        hoverColor: root.theme.surfaceSunken
        label: root.page.label("back")
        tooltip: root.page.label("back")
        onActivated: root.page.leave()

        Text {
            width: backButton.width
            height: backButton.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "‹"
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("titleMedium")
        }
    }

    // The header's map action: the connections map focused on this note.
    Pressable {
        id: graphButton

        objectName: "noteViewConnections"
        visible: root.page.state === "loaded"
        x: menuButton.x - width - 4
        y: 12
        theme: root.theme
        width: 32
        height: 32
        borderRadius: 8
        hoverColor: root.theme.surfaceSunken
        label: root.page.label("graph")
        tooltip: root.page.label("graph")
        onActivated: root.page.openNoteInConnectionsMap()

        Text {
            width: graphButton.width
            height: graphButton.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: root.theme.iconText(0xF0664)
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font.family: root.theme.iconFontFamily
            font.pixelSize: 18
        }
    }

    // The note menu: its exports.
    Pressable {
        id: menuButton

        objectName: "notePageMenu"
        visible: root.page.state === "loaded"
        x: root.width - width - 16
        y: 12
        theme: root.theme
        width: 32
        height: 32
        borderRadius: 8
        hoverColor: root.theme.surfaceSunken
        label: root.page.label("menu")
        tooltip: root.page.label("menu")
        onActivated: {
            const corner = menuButton.mapToItem(null, 0, 0);
            root.page.openMenu(Qt.rect(corner.x, corner.y, menuButton.width, menuButton.height));
        }

        Text {
            width: menuButton.width
            height: menuButton.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "⋯"
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("titleMedium")
        }
    }

    Column {
        objectName: "notePageState"
        visible: root.page.state !== "loaded"
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page.state === "error" ? root.page.errorMessage
                : root.page.state === "missing" ? root.page.label("missing") : ""
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }

        Pressable {
            objectName: "notePageRetry"
            visible: root.page.state === "error"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            width: retryText.implicitWidth + 24
            height: 32
            borderRadius: 8
            hoverColor: root.theme.surfaceSunken
            label: root.page.label("retry")
            onActivated: root.page.retry()

            Text {
                id: retryText

                text: root.page.label("retry")
                textFormat: Text.PlainText
                color: root.theme.accent
                font: root.theme.textFont("labelLarge")
            }
        }
    }

    // One editor once the note has loaded (a Repeater, as its delegate uses this file's ids).
    Repeater {
        model: root.page.editor !== null ? 1 : 0

        delegate: NoteEditorPane {
            x: Math.max(0, (root.editorAreaWidth - width) / 2)
            y: 52 + (root.findBar !== null && root.findBar.visible ? root.findBar.height + 8 : 0)
            width: Math.min(720 + 2 * root.padding, root.editorAreaWidth)
            height: root.height - y
            page: root.page
            theme: root.theme
            padding: root.padding
        }
    }

    // The side element: the connections panel, scrolling on its own.
    Flickable {
        id: side

        objectName: "noteConnections"
        visible: root.showsConnections
        x: root.editorAreaWidth
        y: 52
        width: root.connectionsWidth
        height: root.height - y
        contentWidth: width
        contentHeight: attachmentsSideSlot.height + sideSlot.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Rectangle {
            width: 1
            height: side.height
            color: root.theme.divider
        }

        Item {
            id: attachmentsSideSlot

            x: 16
            y: 8
            width: side.width - 32
            height: root.attachments && root.attachments.height > 0 ? root.attachments.height + 16 : 0

            Binding {
                when: root.attachments !== null
                root.attachments.parent: attachmentsSideSlot
                root.attachments.width: attachmentsSideSlot.width
            }
        }

        Item {
            id: sideSlot

            x: 16
            y: attachmentsSideSlot.height
            width: side.width - 32
            height: root.connections ? root.connections.height : 0

            Binding {
                when: root.connections !== null
                root.connections.parent: sideSlot
                root.connections.width: sideSlot.width
            }
        }
    }
}
