import QtQuick
import Quellory.Editor.Blocks
import Quellory.Notes
import Quellory.Platform.Editor
import Quellory.Ui.Theme

// The block frames of an editor of notes (a note, the scratch pad): the editor's own, with task
// blocks drawn as task cards. The editor's rows make the frames in their own context, so the
// component is not bound to this file's.
EditorBlockFrames {
    id: frames

    required property EmbeddedTaskCards cards

    task: Component {
        EmbeddedTaskCardFrame {
            theme: frames.theme // qmllint disable unqualified
            editor: frames.editor // qmllint disable unqualified
            cards: frames.cards // qmllint disable unqualified
        }
    }
}
