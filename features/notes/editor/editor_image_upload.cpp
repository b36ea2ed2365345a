/*
 * Uploads pictures for a note or other item and places them as image blocks, either in a live
 * editor state or in a stored JSON body. An upload is counted under its item's key, kept as a
 * pending upload together with the block path it was meant for, and then sent. When it returns,
 * the picture goes in at the editor's caret, or through the inline image placer if the editor has
 * gone. Paths recorded earlier are fitted to the document as it is now before they are used.
 */
#include "features/notes/public/editor_image_upload.h"

#include "core/api/error_presentation.h"
#include "features/attachments/public/attachment_upload.h"
#include "features/attachments/public/pending_uploads.h"
#include "platform/editor/editor_state.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <algorithm>

namespace quellory {

namespace {

// The count stops at 0, so an extra decrease can't make it negative.
void changeCount(ProviderContainer &container, const QString &key, int change)
{
    auto &counter = container.notifier(editorImageUploadsProvider(key));
    counter.set(std::max(0, counter.get() + change));
}

} // namespace

const StateProviderFamily<int, QString> editorImageUploadsProvider(QStringLiteral("editorImageUploadsProvider"),
                                                                   [](Ref &, const QString &) { return 0; },
                                                                   KeepAlive::yes);

// A missing part counts as empty but the colon stays: "note" and "42" give "note:42", and "note"
// alone gives "note:".
QString editorUploadKey(const std::optional<QString> &entityType, const std::optional<QString> &entityId)
{
    return entityType.value_or(QString()) + u':' + entityId.value_or(QString());
}

Json imageBlockAttributes(const QString &url, std::optional<double> width)
{
    return {{"type", "image"},
            {"data",
             {{"url", url.toStdString()}, {"align", "center"}, {"height", nullptr},
              {"width", width ? Json(*width) : Json()}}}};
}

Json uploadedImageBlock(const Attachment &attachment)
{
    std::optional<double> width;
    // Wide pictures are capped at the maximum and narrower ones keep their own width; an
    // attachment without a width gets a null one.
    if (attachment.width)
        width = std::min(double(*attachment.width), kMaxInsertedImageWidth);
    return imageBlockAttributes(attachment.downloadUrl, width);
}

// Empty when there is no selection, which placedBlockPath turns into a place after the last
// top-level block.
std::vector<int> imageBlockPath(const editor::EditorState &state)
{
    const std::optional<editor::Selection> selection = state.selection();
    return selection ? std::vector<int>(selection->end.path.begin(), selection->end.path.end())
                     : std::vector<int>();
}

// Follows `path` as deep as the document still allows and returns a place where a block can be
// inserted. With three top-level blocks, [5] becomes [3]. [1, 4] becomes [1, 2] if block 1 has two
// children, and [1] if it has none.
std::vector<int> placedBlockPath(const std::vector<int> &path,
                                 const std::function<int(const std::vector<int> &)> &childCount)
{
    std::vector<int> parent;
    for (std::size_t depth = 0; depth < path.size(); ++depth) {
        const int count = childCount(parent);
        std::vector<int> at = parent;
        // Clamped to `count`, not to the last index, because inserting just past the last child is
        // allowed.
        at.push_back(std::clamp(path[depth], 0, count));
        if (depth + 1 == path.size() || at.back() == count || childCount(at) == 0)
            return at;
        parent = std::move(at);
    }
    return {childCount({})};
}

void insertImageBlockAt(editor::EditorState &state, const Json &block, const std::vector<int> &path)
{
    const editor::Document &document = state.document();
    const std::vector<int> placed = placedBlockPath(path, [&document](const std::vector<int> &node) {
        const editor::Node *found = document.nodeAt(editor::NodePath(node.begin(), node.end()));
        return found ? found->childCount() : 0;
    });
    const editor::NodePath at(placed.begin(), placed.end());
    editor::Transaction transaction = state.transaction();
    transaction.insertNodeJson(at, {block});
    if (std::optional<editor::Selection> selection = state.selection()) {
        // The text under the caret at or after the inserted block, among its siblings, moved down.
        const qsizetype level = at.size() - 1;
        // With the block inserted at [2], a caret in [2] moves to [3] and one in [3, 0] to [4, 0],
        // while one in [1] stays. Both ends of the selection are shifted on their own, as they may
        // lie in different blocks.
        for (editor::Position *position : {&selection->start, &selection->end})
            if (position->path.size() > level &&
                std::equal(at.begin(), at.begin() + level, position->path.begin()) &&
                position->path[level] >= at[level])
                position->path[level] += 1;
        transaction.selectionAfter = *selection;
    }
    state.apply(transaction);
}

namespace {

// The children of the block at `path` below `children`, or null where the path leads to none.
Json *childrenAt(Json &children, const std::vector<int> &path)
{
    // An empty path gives `children` itself.
    Json *level = &children;
    for (const int index : path) {
        if (!level->is_array() || index < 0 || index >= int(level->size()))
            return nullptr;
        Json &node = (*level)[std::size_t(index)];
        const auto inner = node.find("children");
        if (!node.is_object() || inner == node.end())
            return nullptr;
        level = &*inner;
    }
    return level->is_array() ? level : nullptr;
}

} // namespace

// Does for a stored body what insertImageBlockAt does for an open editor, without a selection to
// move.
QString bodyWithBlockAt(const QString &body, const Json &block, const std::vector<int> &path)
{
    // Parsing without exceptions yields a discarded value for bad text; that is no object, so the
    // next check starts an empty page.
    Json document = Json::parse(body.toStdString(), nullptr, false);
    if (!document.is_object() || !document["document"].is_object())
        document = Json{{"document", {{"type", "page"}, {"children", Json::array()}}}};
    Json &children = document["document"]["children"];
    if (!children.is_array())
        children = Json::array();
    const std::vector<int> at = placedBlockPath(path, [&children](const std::vector<int> &node) {
        const Json *found = childrenAt(children, node);
        return found ? int(found->size()) : 0;
    });
    // Not null here: placedBlockPath goes down only into blocks that have children, and its result
    // has at least one index.
    Json &level = *childrenAt(children, std::vector<int>(at.begin(), at.end() - 1));
    level.insert(level.begin() + at.back(), block);
    return QString::fromStdString(document.dump());
}

// The picture takes the path of the block at the selection's end, which moves down. With the caret
// in top-level block [2], the picture becomes [2] and the caret goes to the start of [3]. Without
// a selection the picture goes after the last top-level block.
void insertImageBlock(editor::EditorState &state, const Json &block)
{
    const std::optional<editor::Selection> selection = state.selection();
    const editor::NodePath at = selection && !selection->end.path.isEmpty()
                                    ? selection->end.path
                                    : editor::NodePath{state.document().root().childCount()};
    editor::Transaction transaction = state.transaction();
    transaction.insertNodeJson(at, {block});
    if (selection)
        transaction.selectionAfter = editor::Selection::collapsed(editor::NodePath{at.front() + 1}, 0);
    state.apply(transaction);
}

// True once the picture is uploaded, false when keeping or sending it failed. The editor may close
// meanwhile, so `state` is held weakly and tested again after the upload.
QCoro::Task<bool> uploadAndInsertImage(ProviderContainer *container, QPointer<editor::EditorState> state,
                                       QString entityId, QString entityType, PreparedUpload file)
{
    const QString key = editorUploadKey(entityType, entityId);
    const ProviderAliveToken alive = container->notifier(toastControllerProvider).aliveToken();
    changeCount(*container, key, 1);
    // Kept before it goes up: a restart sends it again, and it is listed with the item's attachments.
    const auto uploads = container->read(pendingUploadsProvider);
    std::optional<Attachment> uploaded;
    std::optional<PendingUpload> kept;
    std::exception_ptr failure;
    try {
        // Read before the first wait, while the editor is most likely still there; the path is
        // kept with the upload for the case that it closes.
        const std::vector<int> at = state ? imageBlockPath(*state) : std::vector<int>();
        kept = co_await uploads->keep(std::move(file), EntityReference{entityType, entityId}, true, at);
        uploaded = co_await uploads->send(*kept);
    } catch (...) {
        // Held until the container is known to be alive, since both the count and the toast need
        // it.
        failure = std::current_exception();
    }
    // The token is asked first: the container is a plain pointer and may be gone after the waits,
    // so it must not be touched until the token says it lives.
    if (!alive.isAlive() || container->isDisposed())
        co_return uploaded.has_value();
    // Balances the increase above for success and failure alike, hence its place before the
    // failure branch.
    changeCount(*container, key, -1);
    if (failure) {
        const ErrorPresentation shown = toUserFacingError(failure);
        logLine(QStringLiteral("uploadAndInsertImage: upload failed: ") + shown.message);
        showErrorToast(container->notifier(toastControllerProvider), shown.message);
        co_return false;
    }
    if (state) {
        // Goes in at the caret as it is now, not at the path recorded before the upload.
        insertImageBlock(*state, uploadedImageBlock(*uploaded));
    } else if (const PlaceInlineImage place = container->read(placeInlineImageProvider)) {
        // The editor went while it uploaded: the picture still goes where it was put.
        co_await place(*kept, *uploaded);
    }
    co_return true;
}

QString nonImageDropMessage(int count)
{
    return count == 1 ? QStringLiteral("That file isn't an image, so it wasn't added.")
                      : QString::number(count) + QStringLiteral(" of those files weren't images, so they weren't added.");
}

// Files go up one after another, so several pictures keep their order: with the caret in top-level
// block [2], the first lands at [2] and the next at [3]. A failed upload shows its own toast and
// the loop goes on.
QCoro::Task<> insertImagesFromFiles(ProviderContainer *container, QPointer<editor::EditorState> state,
                                    QString entityId, QString entityType, std::vector<PickedFile> files,
                                    std::function<bool()> onScreen)
{
    const ProviderAliveToken alive = container->notifier(toastControllerProvider).aliveToken();
    int notImages = 0;
    for (const PickedFile &file : files) {
        if (!looksLikeImage(file)) {
            // Only counted here, so that one message at the end covers them all.
            ++notImages;
            continue;
        }
        PreparedUpload prepared = checkAttachmentSize(file);
        co_await uploadAndInsertImage(container, state, entityId, entityType, std::move(prepared));
        if (!alive.isAlive() || container->isDisposed())
            co_return;
    }
    // Without an `onScreen` function, or when it says no, the skipped files go unmentioned.
    if (notImages > 0 && onScreen && onScreen())
        showErrorToast(container->notifier(toastControllerProvider), nonImageDropMessage(notImages));
}

} // namespace quellory
