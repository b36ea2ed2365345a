import QtQuick
import Quellory.Tasks.Editing
import Quellory.Ui.Controls

// "Add subtask" under a task that is not completed: each Enter creates one subtask; a title that
// could not be saved comes back into the field when nothing new was typed there.
InlineAddField {
    id: row

    required property TaskEditorModel editorModel

    objectName: "addSubtaskRow"
    label: "Add subtask"
    visible: !row.editorModel.readOnly && row.editorModel.state === "loaded"
    onSubmitted: {
        if (row.editorModel.addSubtask(row.text))
            row.text = "";
    }

    Connections {
        target: row.editorModel

        function onSubtaskTitleReturned(text: string) {
            if (row.text.length === 0)
                row.text = text;
        }
    }
}
