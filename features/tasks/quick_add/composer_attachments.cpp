#include "features/tasks/quick_add/composer_attachments.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/error_presentation.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/http/response_limits.h"
#include "platform/providers/seams.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QUuid>

namespace quellory {

namespace {

QCoro::Task<> loadLimits(std::shared_ptr<HttpClient> client, AttachmentLimitsNotifier *notifier,
                         ProviderAliveToken alive, Scheduler *scheduler)
{
    co_await scheduler->yield(); // out of build()
    if (!alive.isAlive() || !client)
        co_return;
    try {
        const Json answer = co_await sendApiRequestForJson(client, apiRequest(HttpMethod::get,
                                                                              QStringLiteral("/attachments/limits")));
        if (!alive.isAlive() || !answer.is_object())
            co_return;
        AttachmentLimits limits;
        limits.maxFilesPerItem = answer.value("max_files_per_item", Json(0)).is_number_integer()
                                     ? answer.value("max_files_per_item", Json(0)).get<qint64>()
                                     : 0;
        limits.maxFileBytes = answer.value("max_file_size_bytes", Json(0)).is_number_integer()
                                  ? answer.value("max_file_size_bytes", Json(0)).get<qint64>()
                                  : 0;
        notifier->setLimits(limits);
    } catch (...) {
        // Unknown limits keep the attachments chip away; the last known ones stay.
    }
}

QCoro::Task<std::optional<QString>> pickNothing() { co_return std::nullopt; }

void updateEntry(ProviderContainer &container, const QString &draftKey, const QString &entryId,
                 const std::function<void(ComposerAttachment &)> &change)
{
    auto &state = container.notifier(composerAttachmentsProvider);
    ComposerAttachments next = state.get();
    for (ComposerAttachment &entry : next[draftKey])
        if (entry.id == entryId)
            change(entry);
    state.set(std::move(next));
}

std::optional<ComposerAttachment> entryOf(ProviderContainer &container, const QString &draftKey,
                                          const QString &entryId)
{
    for (const ComposerAttachment &entry : composerAttachmentsOf(container, draftKey))
        if (entry.id == entryId)
            return entry;
    return std::nullopt;
}

// Sends the entry's file; the entry ends uploaded or failed.
QCoro::Task<> uploadEntry(LiveContainer live, QString draftKey, QString entryId)
{
    ProviderContainer *container = live.get();
    if (!container)
        co_return;
    const std::optional<ComposerAttachment> entry = entryOf(*container, draftKey, entryId);
    if (!entry)
        co_return;
    MultipartForm form;
    form.addFileFromPath(QStringLiteral("file"), entry->path);
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = HttpMethod::post;
    options.path = QStringLiteral("/attachments");
    options.body = std::move(form);
    options.responseKind = ResponseKind::attachment;
    try {
        const Json answer = co_await sendApiRequestForJson(container->read(apiClientProvider), std::move(options));
        container = live.get();
        if (!container)
            co_return;
        const QString id = answer.is_object() && answer.value("id", Json()).is_string()
                               ? QString::fromStdString(answer.at("id").get<std::string>())
                               : QString();
        if (id.isEmpty())
            throw ApiError(QString::fromLatin1(ApiError::unreadableMessage));
        updateEntry(*container, draftKey, entryId, [id](ComposerAttachment &changed) {
            changed.status = ComposerUploadStatus::uploaded;
            changed.progress.reset();
            changed.attachment = id;
            changed.error.reset();
            changed.retryable = false;
        });
    } catch (...) {
        const ErrorPresentation failure = toUserFacingError(std::current_exception());
        container = live.get();
        if (!container)
            co_return;
        updateEntry(*container, draftKey, entryId, [failure](ComposerAttachment &changed) {
            changed.status = ComposerUploadStatus::failed;
            changed.progress.reset();
            changed.error = failure.message;
            changed.retryable = failure.isRetryable;
        });
    }
}

} // namespace

void AttachmentLimitsNotifier::setLimits(const AttachmentLimits &limits) { setState(limits); }

std::optional<AttachmentLimits> AttachmentLimitsNotifier::build(Ref &ref)
{
    detach(loadLimits(ref.watch(apiClientProvider), this, ref.aliveToken(), &ref.scheduler()),
           QStringLiteral("AttachmentLimits"));
    return std::nullopt;
}

const NotifierProvider<AttachmentLimitsNotifier> attachmentLimitsProvider(QStringLiteral("attachmentLimitsProvider"),
                                                                          KeepAlive::yes);

QString ComposerAttachment::displayName() const
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

const StateProvider<ComposerAttachments>
    composerAttachmentsProvider(QStringLiteral("composerAttachmentsProvider"),
                                [](Ref &) { return ComposerAttachments(); }, KeepAlive::yes);

const Provider<PickAttachmentFile> pickAttachmentFileProvider(QStringLiteral("pickAttachmentFileProvider"),
                                                              [](Ref &) { return PickAttachmentFile(pickNothing); });
const SeamRegistration pickAttachmentFileSeam(pickAttachmentFileProvider, "s11");

std::vector<ComposerAttachment> composerAttachmentsOf(ProviderContainer &container, const QString &draftKey)
{
    const ComposerAttachments all = container.read(composerAttachmentsProvider);
    const auto found = all.find(draftKey);
    return found == all.end() ? std::vector<ComposerAttachment>() : found->second;
}

bool hasPendingUploads(const std::vector<ComposerAttachment> &entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const ComposerAttachment &entry) {
        return entry.status != ComposerUploadStatus::uploaded;
    });
}

std::optional<QStringList> uploadedAttachmentIds(const std::vector<ComposerAttachment> &entries)
{
    QStringList ids;
    for (const ComposerAttachment &entry : entries)
        if (entry.status == ComposerUploadStatus::uploaded && entry.attachment && !ids.contains(*entry.attachment))
            ids.append(*entry.attachment);
    return ids.isEmpty() ? std::nullopt : std::optional<QStringList>(ids);
}

void removeComposerAttachment(ProviderContainer &container, const QString &draftKey, const QString &entryId)
{
    auto &state = container.notifier(composerAttachmentsProvider);
    ComposerAttachments next = state.get();
    std::erase_if(next[draftKey], [&entryId](const ComposerAttachment &entry) { return entry.id == entryId; });
    state.set(std::move(next));
}

void dropAttachedEntries(ProviderContainer &container, const QString &draftKey, const QStringList &ids)
{
    auto &state = container.notifier(composerAttachmentsProvider);
    ComposerAttachments next = state.get();
    std::erase_if(next[draftKey], [&ids](const ComposerAttachment &entry) {
        return entry.attachment && ids.contains(*entry.attachment);
    });
    state.set(std::move(next));
}

QCoro::Task<> openComposerAttachments(LiveContainer live, QString draftKey)
{
    ProviderContainer *container = live.get();
    if (!container)
        co_return;
    const std::optional<AttachmentLimits> limits = container->read(attachmentLimitsProvider);
    if (limits && limits->maxFilesPerItem > 0 &&
        qint64(composerAttachmentsOf(*container, draftKey).size()) >= limits->maxFilesPerItem) {
        showErrorToast(container->notifier(toastControllerProvider),
                       QStringLiteral("A task or note can hold %1 files.").arg(limits->maxFilesPerItem));
        co_return;
    }
    const auto pick = container->read(pickAttachmentFileProvider);
    std::optional<QString> path;
    try {
        path = co_await pick();
    } catch (...) {
        if (ProviderContainer *still = live.get())
            showFailureToast(still->notifier(toastControllerProvider), std::current_exception());
        co_return;
    }
    container = live.get();
    if (!path || path->isEmpty() || !container)
        co_return;
    ComposerAttachment entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.path = *path;
    auto &state = container->notifier(composerAttachmentsProvider);
    ComposerAttachments next = state.get();
    next[draftKey].push_back(entry);
    state.set(std::move(next));
    co_await uploadEntry(live, draftKey, entry.id);
}

QCoro::Task<> retryComposerUpload(LiveContainer live, QString draftKey, QString entryId)
{
    ProviderContainer *container = live.get();
    if (!container)
        co_return;
    const std::optional<ComposerAttachment> entry = entryOf(*container, draftKey, entryId);
    if (!entry || entry->path.isEmpty())
        co_return;
    updateEntry(*container, draftKey, entryId, [](ComposerAttachment &changed) {
        changed.status = ComposerUploadStatus::uploading;
        changed.progress = 0.0;
        changed.error.reset();
        changed.retryable = false;
    });
    co_await uploadEntry(live, draftKey, entryId);
}

} // namespace quellory
