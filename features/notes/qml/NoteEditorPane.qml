pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Attachments
import Quellory.Editor.View
import Quellory.Notes
import Quellory.Notes.TaskBlocks
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The note's editor pane: the title field, the details line and the tags row above the blocks (focus
// mode and a journal draft leave out the last two), room below them, and the placeholder over an
// empty body.
Item {
    id: pane

    // The wanted focus is taken on the next turn, once the page has laid out.
    Timer {
        id: wantedFocusLater
        interval: 0
        onTriggered: pane.takeWantedFocus()
    }

    required property NotePageModel page
    required property WindowTheme theme
    property real padding: 24
    // The daily note in the side panel goes without the title, the details line and the tags row.
    property bool showsHeader: true
    // The side panel's note: Attachments and Pin beside the title (the page has them in its top bar).
    property bool titleButtons: false
    // The blocks' scrolling list (for the outline and the page's margins).
    readonly property alias blocks: body
    // The editor's box in the pane: the text in the page width's column, centred where there is
    // room, the block handles' two slots left of it while the note is editable.
    readonly property var sides: pane.page.composition.sidePadding(pane.width, pane.padding, 0, 80, pane.page.pageWide,
                                                                   body.editor !== null && body.editor.readOnly)

    // Up or Backspace at the top of the body goes to the title only where it is shown.
    Binding {
        target: pane.page
        property: "titleShown"
        value: pane.showsHeader
    }

    // Scrolls the blocks by `dy` within their ends; nothing before they are laid out.
    function scrollBy(dy: real): void {
        if (body.height <= 0 || body.contentHeight <= 0)
            return;
        const top = body.originY - body.topMargin;
        const bottom = Math.max(top, body.originY + body.contentHeight + body.bottomMargin - body.height);
        body.contentY = Math.min(bottom, Math.max(top, body.contentY + dy));
    }

    // The title or the body takes the keys when the page asks (a note just made, a daily note, a
    // jump to a mention); after the first layout, so the body's rows are there to take them.
    function takeWantedFocus(): void {
        if (pane.page.focusWanted === "title") {
            titleField.forceActiveFocus();
            titleField.cursorPosition = titleField.length;
        } else if (pane.page.focusWanted === "body" || pane.page.focusWanted === "mention") {
            if (body.itemAtIndex(0) === null || body.Window.window === null || !pane.visible) {
                wantedFocusLater.restart();
                return;
            }
            // Keys the user already put into the title stay there.
            if (pane.page.focusWanted === "body" && !titleField.activeFocus)
                pane.page.focusBodyFromTitle();
        } else {
            return;
        }
        pane.page.focusTaken();
    }

    Component.onCompleted: wantedFocusLater.restart()

    Connections {
        target: pane.page
        function onChanged(): void { wantedFocusLater.restart(); }
    }

    Column {
        id: header

        // In line with the blocks' text.
        x: pane.sides.header
        width: pane.width - pane.sides.right - x
        topPadding: 8
        bottomPadding: 20
        spacing: 8

        Item {
            visible: pane.showsHeader
            width: parent.width
            height: Math.max(titleField.implicitHeight, titleActions.visible ? titleActions.height : 0)

            TextArea {
                id: titleField

                objectName: "noteTitleField"
                width: parent.width - (titleActions.visible ? titleActions.width + 8 : 0)
                text: pane.page.title
                placeholderText: pane.page.titleHint
                wrapMode: TextEdit.Wrap
                font: pane.theme.textFont("heroTitle")
                color: pane.theme.ink
                placeholderTextColor: pane.theme.inkTertiary
                background: null
                leftPadding: 0
                rightPadding: 0
                topPadding: 0
                bottomPadding: 0
                Accessible.role: Accessible.EditableText
                Accessible.name: pane.page.titleLabel

                // The field draws no box of its own: the ring marks that it has the keys.
                FocusRing {
                    theme: pane.theme
                    shown: titleField.activeFocus
                    outset: 4
                }
                // The page keeps what was typed (line breaks become one space, and the field then shows that).
                onTextChanged: {
                    if (titleField.text === pane.page.title)
                        return;
                    const fromEnd = titleField.length - titleField.cursorPosition;
                    pane.page.titleEdited(titleField.text);
                    // Where the page changed the text, the caret keeps its place from the end.
                    titleField.cursorPosition = Math.max(0, titleField.length - fromEnd);
                }
                // Leaving the title saves at once.
                onActiveFocusChanged: if (!titleField.activeFocus) pane.page.saveNow()
                // Enter, or Down at the end of the title, goes on into the body; not while text is being
                // composed or with a modifier held.
                Keys.onReturnPressed: event => titleField.leaveForBody(event, true)
                Keys.onEnterPressed: event => titleField.leaveForBody(event, true)
                // Tab moves on, as in every other field (a text area would type it).
                Keys.onTabPressed: titleField.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: titleField.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Keys.onDownPressed: event => titleField.leaveForBody(event, titleField.selectionStart === titleField.selectionEnd
                                                                  && titleField.cursorPosition === titleField.length)

                function leaveForBody(event: KeyEvent, wanted: bool): void {
                    const held = Qt.ShiftModifier | Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier;
                    const blocked = titleField.inputMethodComposing || (event.modifiers & held) !== 0;
                    if (wanted && !blocked) {
                        pane.page.focusBodyFromTitle();
                        return;
                    }
                    // Down stays the field's own (the next line, a selection); a title takes no line break.
                    event.accepted = event.key !== Qt.Key_Down;
                }

            }

            Row {
                id: titleActions

                visible: pane.titleButtons && !pane.page.journalDraft
                anchors.right: parent.right
                spacing: 4

                NoteBarButton {
                    id: attachmentsButton

                    objectName: "notePanelAttachments"
                    theme: pane.theme
                    label: "Attachments"
                    glyph: String.fromCodePoint(0xE226)
                    onActivated: pane.page.runMenuAction("attachments", attachmentsButton.mapToItem(null, 0, 0, attachmentsButton.width,
                                                                                     attachmentsButton.height))
                }
                NoteBarButton {
                    objectName: "notePanelPin"
                    theme: pane.theme
                    label: pane.page.label(pane.page.pinned ? "unpin" : "pin")
                    glyph: String.fromCodePoint(0xF10D)
                    glyphColor: pane.page.pinned ? pane.theme.accent : pane.theme.inkSecondary
                    onActivated: pane.page.togglePin()
                }
            }
        }

        // The details line: where the note lives, a daily note's day, the save status (or when the
        // note was updated) and its words.
        Row {
            id: detailsLine

            objectName: "noteDetailsLine"
            // Focus mode fades it out where it stands, so the text below does not move.
            visible: pane.showsHeader && !pane.page.journalDraft
            opacity: pane.page.focusMode ? 0 : 1
            enabled: !pane.page.focusMode
            Accessible.ignored: pane.page.focusMode
            Behavior on opacity { NumberAnimation { duration: pane.theme.reducedMotion ? 0 : 180 } }
            width: parent.width
            spacing: 0

            Row {
                id: location

                objectName: "noteLocationLabel"
                visible: pane.page.locationName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: pane.page.locationColor.valid ? pane.page.locationColor : pane.theme.inkSecondary
                }
                Text {
                    objectName: "noteLocationName"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: Math.min(implicitWidth, detailsLine.width / 3)
                    text: pane.page.locationName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: pane.theme.inkSecondary
                    font: pane.theme.textFont("micro")
                }
            }

            Text {
                id: detailsLead

                objectName: "noteDetailsLead"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                visible: text.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: pane.page.detailsLead
                textFormat: Text.PlainText
                color: pane.theme.inkSecondary
                font: pane.theme.textFont("micro")
            }

            SaveStatusIndicator {
                id: headerStatus

                objectName: "noteSaveStatus"
                anchors.verticalCenter: parent.verticalCenter
                status: pane.page.saveStatus
                theme: pane.theme
                textFont: pane.theme.textFont("micro")
                textLineHeight: 1
                textColor: pane.theme.inkSecondary
                maximumWidth: parent.width / 2
            }

            Text {
                objectName: "noteDetails"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: Math.max(0, parent.width - (location.visible ? location.width : 0)
                                - (detailsLead.visible ? detailsLead.width : 0) - headerStatus.width)
                anchors.verticalCenter: parent.verticalCenter
                text: pane.page.details
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: pane.theme.inkSecondary
                font: pane.theme.textFont("micro")
            }
        }

        EntityTagsRow {
            objectName: "noteTagsRow"
            visible: pane.showsHeader && !pane.page.journalDraft
            opacity: pane.page.focusMode ? 0 : 1
            enabled: !pane.page.focusMode
            Accessible.ignored: pane.page.focusMode
            Behavior on opacity { NumberAnimation { duration: pane.theme.reducedMotion ? 0 : 180 } }
            // The glyph lines up with the title's text.
            x: -padding
            width: parent.width + padding
            theme: pane.theme
            tags: pane.page.tags
            onOpenTagPicker: anchor => pane.page.openTagPicker(anchor)
        }
    }

    // Without the header (the daily note in the side panel) the save status sits under the blocks,
    // at the right.
    SaveStatusIndicator {
        id: footerStatus

        objectName: "noteFooterSaveStatus"
        visible: !pane.showsHeader
        anchors.right: parent.right
        anchors.rightMargin: pane.sides.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: pane.showsHeader || !footerStatus.status.shown ? 0 : 8
        status: pane.page.saveStatus
        theme: pane.theme
        maximumWidth: pane.width - pane.sides.header - pane.sides.right
    }

    UnifiedEditor {
        id: body

        objectName: "noteBody"
        composition: pane.page.composition
        theme: pane.theme
        // Tab goes on from the tags row into the blocks, one stop each, and on out of them to the
        // note's attachments and connections (the blocks type no tab). Leaving the body saves at once.
        tabStops: true
        onActiveFocusChanged: if (!body.activeFocus) pane.page.saveNow()
        anchors.top: header.bottom
        anchors.bottom: pane.showsHeader ? parent.bottom : footerStatus.top
        x: pane.sides.left
        width: pane.width - pane.sides.left - pane.sides.right
        gutter: pane.sides.gutter
        showsHandles: true
        handleColor: pane.theme.inkSecondary
        dropColor: pane.theme.accent
        editsLinks: pane.page.canEditLinks()
        onEditLinkRequested: (key, start, length, address) => pane.page.editLink(key, start, length, address)
        onBlockHandleClicked: (key, anchor) => pane.page.openBlockMenu(key, anchor)
        blockFrames: cardFrames.byType
        bottomMargin: pane.sides.bottom

        TaskCardBlockFrames {
            id: cardFrames

            theme: pane.theme
            editor: body.editor
            cards: pane.page.taskCards
            imageLoader: pane.page.imageLoader
            canOpenCardSheet: pane.page.canEditCardIcons()
            canPickCalloutStyle: pane.page.canPickCalloutStyle()
            onOpenCardSheet: key => pane.page.openCardSheet(key)
            onOpenCalloutPicker: key => pane.page.openCalloutPicker(key)
            onOpenImage: url => imageViewer.show(url, "")
        }

        ImageViewer {
            id: imageViewer

            theme: pane.theme
            loader: pane.page.imageLoader
        }

        Text {
            objectName: "noteBodyPlaceholder"
            visible: pane.page.bodyEmpty
            x: body.gutter
            y: body.emptyTextTop
            text: pane.page.placeholder
            textFormat: Text.PlainText
            color: pane.theme.inkTertiary
            font: body.textFont
        }
    }

    // The "/" menu of the blocks, at the caret of the block it was opened in.
    SlashMenuPopup {
        menu: pane.page.slashMenu
        theme: pane.theme
        caret: {
            const at = body.focusedCaretInView;
            return body.mapToItem(Overlay.overlay, at.x, at.y, at.width, at.height);
        }
    }
}
