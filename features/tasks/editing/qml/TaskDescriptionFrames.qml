import QtQuick
import Quellory.Attachments
import Quellory.Editor.Blocks
import Quellory.Platform.Editor
import Quellory.Ui.Theme

// The picture frame of a task description's editor, for its `blockFrames`. The editor's rows make
// the frame in their own context, so the component is not bound to this file's.
QtObject {
    id: frames

    required property WindowTheme theme
    required property BlockEditorView editor
    property QtObject loader: null
    // Where a tapped picture opens.
    property ImageViewer viewer: null

    readonly property Component image: Component {
        ImageBlockFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
            loader: frames.loader // qmllint disable unqualified
            onOpenImage: url => frames.viewer?.show(url, "") // qmllint disable unqualified
        }
    }
}
