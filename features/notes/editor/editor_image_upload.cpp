#include "features/notes/editor/editor_image_upload.h"

#include "core/api/error_presentation.h"
#include "features/attachments/attachment_upload.h"
#include "features/attachments/pending_uploads.h"
#include "platform/editor/editor_state.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

void changeCount(ProviderContainer &container, const QString &key, int change)
{
    auto &counter = container.notifier(editorImageUploadsProvider(key));
    counter.set(std::max(0, counter.get() + change));
}

} // namespace

const StateProviderFamily<int, QString> editorImageUploadsProvider(QStringLiteral("editorImageUploadsProvider"),
                                                                   [](Ref &, const QString &) { return 0; },
                                                                   KeepAlive::yes);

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
    if (attachment.width)
        width = std::min(double(*attachment.width), kMaxInsertedImageWidth);
    return imageBlockAttributes(attachment.downloadUrl, width);
}

int imageBlockIndex(const editor::EditorState &state)
{
    const std::optional<editor::Selection> selection = state.selection();
    return selection && !selection->end.path.isEmpty() ? selection->end.path.front()
                                                       : state.document().root().childCount();
}

void insertImageBlockAt(editor::EditorState &state, const Json &block, std::optional<int> index)
{
    const int count = state.document().root().childCount();
    const int at = index ? std::clamp(*index, 0, count) : count;
    editor::Transaction transaction = state.transaction();
    transaction.insertNodeJson(editor::NodePath{at}, {block});
    if (std::optional<editor::Selection> selection = state.selection()) {
        // The text under the caret moved down by the inserted block.
        for (editor::Position *position : {&selection->start, &selection->end})
            if (!position->path.isEmpty() && position->path.front() >= at)
                position->path[0] += 1;
        transaction.selectionAfter = *selection;
    }
    state.apply(transaction);
}

QString bodyWithBlockAt(const QString &body, const Json &block, std::optional<int> index)
{
    Json document = Json::parse(body.toStdString(), nullptr, false);
    if (!document.is_object() || !document["document"].is_object())
        document = Json{{"document", {{"type", "page"}, {"children", Json::array()}}}};
    Json &children = document["document"]["children"];
    if (!children.is_array())
        children = Json::array();
    const int count = int(children.size());
    const int at = index ? std::clamp(*index, 0, count) : count;
    children.insert(children.begin() + at, block);
    return QString::fromStdString(document.dump());
}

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
        const std::optional<int> at = state ? std::optional(imageBlockIndex(*state)) : std::nullopt;
        kept = co_await uploads->keep(std::move(file), EntityReference{entityType, entityId}, true, at);
        uploaded = co_await uploads->send(*kept);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive.isAlive() || container->isDisposed())
        co_return uploaded.has_value();
    changeCount(*container, key, -1);
    if (failure) {
        const ErrorPresentation shown = toUserFacingError(failure);
        logLine(QStringLiteral("uploadAndInsertImage: upload failed: ") + shown.message);
        showErrorToast(container->notifier(toastControllerProvider), shown.message);
        co_return false;
    }
    if (state) {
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

QCoro::Task<> insertImagesFromFiles(ProviderContainer *container, QPointer<editor::EditorState> state,
                                    QString entityId, QString entityType, std::vector<PickedFile> files,
                                    std::function<bool()> onScreen)
{
    const ProviderAliveToken alive = container->notifier(toastControllerProvider).aliveToken();
    int notImages = 0;
    for (const PickedFile &file : files) {
        if (!looksLikeImage(file)) {
            ++notImages;
            continue;
        }
        PreparedUpload prepared = checkAttachmentSize(file);
        co_await uploadAndInsertImage(container, state, entityId, entityType, std::move(prepared));
        if (!alive.isAlive() || container->isDisposed())
            co_return;
    }
    if (notImages > 0 && onScreen && onScreen())
        showErrorToast(container->notifier(toastControllerProvider), nonImageDropMessage(notImages));
}

} // namespace quellory
