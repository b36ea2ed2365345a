#pragma once

// A picture put into a task's description whose upload ended after its editor went (the task was
// left, or the app was closed and sent the kept upload again at the next start) still goes into the
// description where it was put: into the open editor when the user has changed its text since it
// opened (the editor's own save then carries it), else into the stored description through the task
// mutations, so it is saved and synced like any description edit and an unchanged open editor takes
// the newer copy.

#include "core/model/tasks_notes.h"
#include "features/attachments/public/attachment.h"
#include "features/attachments/public/pending_uploads.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

// The task description editors open in this window, by task id.
class OpenTaskDescriptions {
public:
    // Inserts a block at a kept position into the open text; false when it did not (the user has
    // not changed the text, so the stored description takes it).
    using InsertBlock = std::function<bool(const Json &block, const std::vector<int> &path)>;
    // Listed while the returned handle is held.
    [[nodiscard]] std::shared_ptr<void> add(QString taskId, InsertBlock insert);
    // Tries the editors open on the task, the newest first.
    bool insertBlock(const QString &taskId, const Json &block, const std::vector<int> &path) const;

private:
    struct Entry {
        QString taskId;
        InsertBlock insert;
    };
    std::shared_ptr<std::vector<std::shared_ptr<Entry>>> m_entries =
        std::make_shared<std::vector<std::shared_ptr<Entry>>>();
};

extern const Provider<std::shared_ptr<OpenTaskDescriptions>> openTaskDescriptionsProvider;

// The change that puts `block` into the stored description of `task` at the position kept as
// `path`: the document (read from the stored one, else from the plain description) with the block
// and its Markdown form, against the task's version.
UpdateTaskRequest taskDescriptionWithBlock(const Task &task, const Json &block, const std::vector<int> &path);

// Only pictures of tasks; others are left as they are.
QCoro::Task<> placeImageInTask(ProviderContainer *container, PendingUpload upload, Attachment attachment);

// The binding of placeInlineImageProvider for a window: a note's pictures go into the note, a
// task's into its description.
PlaceInlineImage itemPlaceInlineImage(ProviderContainer &container);

} // namespace quellory
