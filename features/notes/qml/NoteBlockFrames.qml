import QtQuick
import Quellory.Attachments
import Quellory.Editor.Blocks
import Quellory.Notes
import Quellory.Platform.Editor
import Quellory.Ui.Theme

// The item card, image, callout, code block, table, table of contents and task frames of a note's editor, for its `blockFrames`. The editor's rows make the frame in
// their own context, so the component is not bound to this file's.
QtObject {
    id: frames

    required property WindowTheme theme
    required property NotePageModel page
    required property BlockEditorView editor
    // Where a tapped picture opens.
    property ImageViewer viewer: null

    readonly property Component itemCard: Component {
        ItemCardFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
            canOpenSheet: frames.page.canEditCardIcons() // qmllint disable unqualified
            onOpenSheet: key => frames.page.openCardSheet(key) // qmllint disable unqualified
        }
    }
    readonly property Component image: Component {
        ImageBlockFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
            loader: frames.page.imageLoader // qmllint disable unqualified
            onOpenImage: url => frames.viewer?.show(url, "") // qmllint disable unqualified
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
    readonly property Component task: Component {
        EmbeddedTaskCardFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
            cards: frames.page.taskCards // qmllint disable unqualified
        }
    }
    readonly property Component callout: Component {
        CalloutFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
            canOpenPicker: frames.page.canPickCalloutStyle() // qmllint disable unqualified
            onOpenPicker: key => frames.page.openCalloutPicker(key) // qmllint disable unqualified
        }
    }
}
