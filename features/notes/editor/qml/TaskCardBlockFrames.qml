import QtQuick
import Quellory.Editor.Blocks
import Quellory.Notes.TaskBlocks

// The block frames of an editor whose task blocks are drawn as task cards (a note, the scratch pad,
// a task's description): the editor's own, and the card for a task block. The editor's rows make the
// frames in their own context, so the component is not bound to this file's.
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
