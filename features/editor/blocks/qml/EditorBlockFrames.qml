import QtQuick
import Quellory.Platform.Editor
import Quellory.Ui.Theme

// The frames of the editor's own block types, for an editor's `blockFrames`: item cards, pictures,
// callouts, code blocks, tables, tables of contents and, where the host gives one, task blocks. Every
// editor of a document draws them alike (a note, the scratch pad, a task's description, a version's
// preview); the host adds what it offers around them (the card's icon sheet, the callout's style
// picker, where a picture opens). The editor's rows make the frames in their own context, so the
// components are not bound to this file's.
QtObject {
    id: frames

    required property WindowTheme theme
    required property BlockEditorView editor
    // Draws pictures of the service; none: a picture shows its failed box.
    property QtObject imageLoader: null
    property bool canOpenCardSheet: false
    property bool canPickCalloutStyle: false
    // The host's task block frame; none: a task block shows its title.
    property Component task: null

    signal openCardSheet(string key)
    signal openCalloutPicker(string key)
    signal openImage(string url)

    // By block type.
    readonly property var byType: {
        const all = { item_card: frames.itemCard, image: frames.image, callout: frames.callout, code: frames.code,
                      toc: frames.toc, table: frames.table };
        if (frames.task !== null)
            all.task = frames.task;
        return all;
    }

    readonly property Component itemCard: Component {
        ItemCardFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
            canOpenSheet: frames.canOpenCardSheet // qmllint disable unqualified
            onOpenSheet: key => frames.openCardSheet(key) // qmllint disable unqualified
        }
    }
    readonly property Component image: Component {
        ImageBlockFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
            loader: frames.imageLoader // qmllint disable unqualified
            onOpenImage: url => frames.openImage(url) // qmllint disable unqualified
        }
    }
    readonly property Component code: Component {
        CodeBlockFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
        }
    }
    readonly property Component table: Component {
        TableFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
        }
    }
    readonly property Component toc: Component {
        TableOfContentsFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
        }
    }
    readonly property Component callout: Component {
        CalloutFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
            canOpenPicker: frames.canPickCalloutStyle // qmllint disable unqualified
            onOpenPicker: key => frames.openCalloutPicker(key) // qmllint disable unqualified
        }
    }
}
