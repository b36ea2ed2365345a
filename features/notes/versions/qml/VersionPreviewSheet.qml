pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes.Versions
import Quellory.Editor.View
import Quellory.Notes.TaskBlocks
import Quellory.Platform.Editor
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "VersionPreviewSheet": one saved version, read-only, with the blocks that
// differ from the current content marked, and "Restore this version" below. The host gives
// `content`, whose "model" is the VersionPreviewModel.
FocusScope {
    id: sheet

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property VersionPreviewModel model: sheet.content && sheet.content.model
                                                 ? sheet.content.model as VersionPreviewModel : null
    readonly property bool ready: sheet.model !== null && sheet.theme !== null
    readonly property bool showsBody: sheet.ready && !sheet.model.loading && sheet.model.error === ""
    readonly property BlockEditorView document: sheet.ready ? sheet.model.editor as BlockEditorView : null

    function markOf(kind: string): var {
        return sheet.model.markColors(kind, sheet.theme.inkTertiary, sheet.theme.inkMuted, sheet.theme.warning);
    }
    // The row marks of the editor: its tint and accent by row key.
    readonly property var rowMarks: {
        const out = {};
        if (!sheet.ready)
            return out;
        const marks = sheet.model.marks;
        for (const key in marks)
            out[key] = sheet.markOf(String(marks[key]));
        return out;
    }

    objectName: "versionPreviewSheet"
    implicitWidth: 640
    implicitHeight: 680
    width: implicitWidth
    height: implicitHeight
    focus: true
    Accessible.role: Accessible.Dialog
    Accessible.name: sheet.ready ? sheet.model.headerTitle : ""

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: sheet.theme ? sheet.theme.surfaceRaised : "white"
    }

    Item {
        visible: sheet.ready
        anchors.fill: parent

        Item {
            id: header

            width: parent.width
            height: 64

            Pressable {
                id: back

                objectName: "versionPreviewBack"
                focus: true
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                theme: sheet.theme
                label: sheet.ready ? sheet.model.label("back") : ""
                minSize: 48
                hoverColor: sheet.theme ? sheet.theme.hoverOverlay : "transparent"
                onActivated: sheet.model.back()

                Text {
                    textFormat: Text.PlainText
                    text: sheet.theme ? sheet.theme.iconText(0xF572) : ""
                    font.family: sheet.theme ? sheet.theme.iconFontFamily : ""
                    font.pixelSize: 22
                    color: sheet.theme ? sheet.theme.ink : "black"
                }
            }
            Column {
                x: back.x + back.width + 8
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    objectName: "versionPreviewTitle"
                    text: sheet.ready ? sheet.model.headerTitle : ""
                    textFormat: Text.PlainText
                    color: sheet.theme ? sheet.theme.ink : "black"
                    font: sheet.theme ? sheet.theme.textFont("labelLarge", { weight: Font.Medium, letterSpacing: 0.1 }) : Qt.font({})
                }
                Text {
                    text: sheet.ready ? sheet.model.headerTime : ""
                    textFormat: Text.PlainText
                    color: sheet.theme ? sheet.theme.inkSecondary : "grey"
                    font: sheet.theme ? sheet.theme.textFont("caption") : Qt.font({})
                }
            }
        }

        Rectangle {
            id: divider

            y: header.height
            width: parent.width
            height: 1
            color: sheet.theme ? sheet.theme.divider : "grey"
        }

        Item {
            id: body

            y: divider.y + 1
            width: parent.width
            height: footer.y - y

            Column {
                objectName: "versionPreviewLoading"
                visible: sheet.ready && sheet.model.loading
                x: 16
                y: 16
                spacing: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: sheet.ready ? "Loading " + sheet.model.label("loading") : ""

                Repeater {
                    model: 5

                    Rectangle {
                        required property int index

                        width: (body.width - 32) * (index === 4 ? 0.6 : 1)
                        height: 14
                        radius: 4
                        color: sheet.theme ? sheet.theme.hoverOverlay : "lightgrey"
                    }
                }
            }

            Column {
                objectName: "versionPreviewError"
                visible: sheet.ready && !sheet.model.loading && sheet.model.error !== ""
                anchors.centerIn: parent
                width: body.width - 48
                spacing: 8

                Text {
                    objectName: "versionPreviewErrorTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: sheet.ready ? sheet.model.error : ""
                    textFormat: Text.PlainText
                    color: sheet.theme ? sheet.theme.ink : "black"
                    font: sheet.theme ? sheet.theme.textFont("titleMedium") : Qt.font({})
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: sheet.ready ? sheet.model.label("errorMessage") : ""
                    textFormat: Text.PlainText
                    color: sheet.theme ? sheet.theme.inkSecondary : "grey"
                    font: sheet.theme ? sheet.theme.textFont("bodyMedium") : Qt.font({})
                }
                Pressable {
                    objectName: "versionPreviewRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: parent.visible
                    theme: sheet.theme
                    label: sheet.ready ? sheet.model.label("retry") : ""
                    borderRadius: 8
                    hoverColor: sheet.theme ? sheet.theme.hoverOverlay : "transparent"
                    onActivated: sheet.model.retry()

                    Text {
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 8
                        bottomPadding: 8
                        text: sheet.ready ? sheet.model.label("retry") : ""
                        textFormat: Text.PlainText
                        color: sheet.theme ? sheet.theme.accent : "blue"
                        font: sheet.theme ? sheet.theme.textFont("labelLarge") : Qt.font({})
                    }
                }
            }

            // Without a document: the header items and "No content in this version".
            Flickable {
                objectName: "versionPreviewEmptyBody"
                visible: sheet.showsBody && sheet.document === null
                anchors.fill: parent
                anchors.margins: 16
                contentHeight: emptyColumn.implicitHeight
                clip: true

                Column {
                    id: emptyColumn

                    width: parent.width
                    spacing: 8

                    VersionHeaderItems {
                        visible: sheet.showsBody && sheet.document === null
                        model: sheet.model
                        theme: sheet.theme
                        availableWidth: emptyColumn.width
                    }
                    Text {
                        objectName: "versionNoContent"
                        visible: sheet.ready && sheet.model.noContentShown
                        text: sheet.ready ? sheet.model.label("noContent") : ""
                        textFormat: Text.PlainText
                        color: sheet.theme ? sheet.theme.inkSecondary : "grey"
                        font: sheet.theme ? sheet.theme.textFont("bodyMedium") : Qt.font({})
                    }
                }
            }

            // Made for the version's document, once there is one.
            Repeater {
                model: sheet.showsBody && sheet.document !== null && sheet.model.composition !== null
                       ? [sheet.model.composition] : []

                delegate: Item {
                    id: documentView

                    required property var modelData
                    readonly property UnifiedEditorModel composition: documentView.modelData as UnifiedEditorModel
                    // A note's version keeps the note's column, its header in line with the text; a
                    // task's keeps the padding.
                    readonly property var sides: documentView.composition.sidePadding(documentView.width, 16, 0, 0,
                                                                                      sheet.model.pageWide, true)

                    width: body.width
                    height: body.height

                    VersionHeaderItems {
                        id: items

                        model: sheet.model
                        theme: sheet.theme
                        x: documentView.sides.header
                        y: 16
                        availableWidth: documentView.width - documentView.sides.header - documentView.sides.right
                    }
                    // The version read-only in the editor of its kind, its blocks and chips drawn as
                    // there; the blocks the version lacks follow its last block.
                    UnifiedEditor {
                        id: preview

                        objectName: "versionPreviewEditor"
                        x: documentView.sides.left
                        y: items.y + items.height + 8
                        width: documentView.width - documentView.sides.left - documentView.sides.right
                        height: Math.max(0, documentView.height - y)
                        composition: documentView.composition
                        theme: sheet.theme
                        fadeColor: sheet.theme.surfaceRaised
                        gutter: documentView.sides.gutter
                        headingStyles: true
                        rowMarks: sheet.rowMarks
                        blockFrames: frames.byType
                        footerContent: removedRows
                        Accessible.role: Accessible.Document
                        Accessible.name: sheet.model.headerTitle

                        TaskCardBlockFrames {
                            id: frames

                            theme: sheet.theme
                            editor: preview.editor
                            imageLoader: sheet.model.imageLoader
                            cards: sheet.model.taskCards as EmbeddedTaskCards
                        }
                    }
                    Column {
                        id: removedRows

                        x: preview.gutter
                        width: preview.width - preview.gutter

                        Repeater {
                            model: sheet.model.removedCount

                            Rectangle {
                                readonly property var mark: sheet.markOf("removed")

                                objectName: "versionRemovedRow"
                                width: removedRows.width
                                height: removedText.implicitHeight + 12
                                color: mark.tint

                                Rectangle {
                                    width: 3
                                    height: parent.height
                                    color: parent.mark.accent
                                }
                                Text {
                                    id: removedText

                                    x: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: sheet.model.label("removed")
                                    textFormat: Text.PlainText
                                    font: sheet.theme.textFont("bodyMedium", { italic: true })
                                    color: sheet.theme.inkTertiary
                                }
                            }
                        }
                    }
                }
            }
        }

        Item {
            id: footer

            y: parent.height - height
            width: parent.width
            height: restore.height + 32

            ThemedButton {
                id: restore

                objectName: "versionRestoreButton"
                x: 16
                y: 16
                width: parent.width - 32
                implicitHeight: 44
                enabled: sheet.ready && !sheet.model.restoring
                busy: sheet.ready && sheet.model.restoring
                theme: sheet.theme
                kind: "filled"
                glyph: sheet.theme ? sheet.theme.iconText(0xF102) : ""
                text: sheet.ready ? sheet.model.restoreText : ""
                Accessible.name: sheet.ready ? sheet.model.restoreAccessibleName : ""
                onClicked: sheet.model.restore()
            }
        }
    }
}
