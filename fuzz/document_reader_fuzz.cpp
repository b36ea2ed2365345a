// Stored note bodies and task descriptions as the service or the local cache hands them over: any
// bytes open in an editor (stored document, older operation list, or plain text read as Markdown),
// and every block of the result can be checked, repaired and written back.
#include "fuzz/fuzz_input.h"

#include "core/model/tasks_notes.h"
#include "features/editor/public/document_loading.h"
#include "features/editor/public/plain_text.h"
#include "features/editor/public/stored_document.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    setLogToStderr(false);
    const QString text = fuzzing::textOf(data, size);
    VirtualScheduler scheduler;
    // The same text as the stored field and as the plain companion, so both fallbacks run.
    UnifiedEditorController controller(text, text, scheduler);
    editor::Document &document = controller.editorState().document();
    for (editor::Node *node : document.allNodes())
        (void)isWellFormedBlock(*node);
    sanitizeBlockData(document.root());
    (void)controller.documentJsonText();
    try {
        (void)documentPlainText(document);
    } catch (const DocumentShapeError &) {
    }
    Note note;
    note.contentDelta = text;
    note.content = text;
    (void)notePreviewText(note);
    scheduler.runMicrotasks();
    return 0;
}
