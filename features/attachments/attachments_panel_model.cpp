/*
 * Backs the attachments panel of one item, turning two sources into rows and running the user's
 * actions. The provider's list arrives in m_list and goes through rebuild(), while PendingUploads
 * reports through followUploads(); both end in changed(). Actions start as detached coroutines
 * that take an alive token before their first wait and test it before they touch the model again,
 * because the panel can be destroyed while a picker, dialog or transfer is open. A finished upload
 * or delete does not edit the rows: the list provider is invalidated, and its listener brings the
 * new list.
 */
#include "features/attachments/attachments_panel_model.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "features/attachments/public/attachment_picker.h"
#include "features/attachments/public/attachment_repository.h"
#include "features/attachments/attachment_tile.h"
#include "features/attachments/public/attachment_upload.h"
#include "features/attachments/public/private_images.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "ui/links/downloaded_file.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/links/external_link.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <chrono>

namespace quellory {

AttachmentsPanelModel::AttachmentsPanelModel(ProviderContainer &providers, QString entityType, QString entityId,
                                             Surfaces *surfaces, QObject *parent)
    : QObject(parent), m_providers(providers), m_item{std::move(entityType), std::move(entityId)},
      m_surfaces(surfaces)
{
    m_listSub.emplace(providers.listen(entityAttachmentsProvider(m_item), [this](const auto &, const auto &value) {
        m_list = value;
        rebuild();
    }));
    // The listener stores later values; the current one is read here so that the rebuild() below
    // has a list to work from.
    m_list = m_listSub->read();
    m_uploads = providers.read(pendingUploadsProvider);
    connect(m_uploads.get(), &PendingUploads::runningChanged, this, &AttachmentsPanelModel::followUploads);
    // The signal reports changes from now on, so uploads already running or waiting are picked up
    // by this direct call.
    followUploads();
    // The lambda takes the shared pointer as a parameter, not a capture: parameters live in the
    // coroutine frame, while captures would die with the temporary lambda at the first suspension.
    detach([](std::shared_ptr<PendingUploads> uploads) -> QCoro::Task<> { co_await uploads->loadWaiting(); }(
                                                           m_uploads),
           QStringLiteral("AttachmentsPanel.waiting"));
    const AliveToken alive = m_alive.token();
    // m_skeletonDue turns true after the delay and not at once, which lets a view tell a slow load
    // from a quick one.
    m_skeletonDelay = providers.scheduler().singleShot(std::chrono::milliseconds(kSkeletonDelayMs), [this, alive] {
        if (!alive)
            return;
        m_skeletonDue = true;
        emit changed();
    });
    rebuild();
}

AttachmentsPanelModel::~AttachmentsPanelModel()
{
    // The timer's callback captures this, so it is cancelled before the members go.
    m_skeletonDelay.cancel();
}

void AttachmentsPanelModel::setEditable(bool editable)
{
    // An unchanged value returns early, so changed() is not emitted for nothing.
    if (m_editable == editable)
        return;
    m_editable = editable;
    emit changed();
}

QString AttachmentsPanelModel::listState() const
{
    // A list loaded before stays shown while it reloads.
    if (m_list.hasValue() && !m_list.hasError())
        return m_list.value().empty() ? QStringLiteral("empty") : QStringLiteral("ready");
    // An error counts as failed once loading has stopped, so a retry after a failure shows
    // "loading". If a reload fails over an older list, the state is "failed" although m_list may
    // still hold that list.
    if (m_list.hasError() && !m_list.isLoading())
        return QStringLiteral("failed");
    return QStringLiteral("loading");
}

void AttachmentsPanelModel::setCompactWhenEmpty(bool compact)
{
    if (compact == m_compactWhenEmpty)
        return;
    m_compactWhenEmpty = compact;
    emit changed();
}

QString AttachmentsPanelModel::presentation() const
{
    // A running or waiting upload forces the full form even over an empty list, because its row
    // has to be seen.
    if (!m_compactWhenEmpty || uploading() || !m_waitingRows.isEmpty())
        return QStringLiteral("full");
    const QString state = listState();
    // Nothing while the first list loads; an empty list shows only the add action, or nothing at all
    // where nothing may be added.
    if (state == u"loading" && !m_list.hasValue())
        return QStringLiteral("none");
    if (state == u"empty")
        return m_editable ? QStringLiteral("compact") : QStringLiteral("none");
    // Left for a list with rows, for a failure, and for a retry that still holds an older list.
    return QStringLiteral("full");
}

QObject *AttachmentsPanelModel::imageLoader() const
{
    return m_providers.read(privateImageLoaderProvider).get();
}

void AttachmentsPanelModel::rebuild()
{
    // Rows are built anew from m_list instead of being patched. Without a value they stay empty,
    // and changed() is still emitted so that the view follows the new state.
    m_rows.clear();
    if (m_list.hasValue()) {
        const QString baseUrl = m_providers.read(apiConfigProvider)->baseUrl();
        for (const Attachment &attachment : m_list.value()) {
            const AttachmentKindLook look = attachmentKindLook(attachment.mimeType, attachment.originalFilename);
            m_rows.append(QVariantMap{{QStringLiteral("id"), attachment.id},
                                      {QStringLiteral("name"), attachment.originalFilename},
                                      {QStringLiteral("size"), formatFileSize(attachment.sizeBytes)},
                                      {QStringLiteral("isImage"), isImageMime(attachment.mimeType)},
                                      {QStringLiteral("url"), resolveImageUrl(attachment.downloadUrl, baseUrl)},
                                      {QStringLiteral("icon"), materialIconText(look.icon)},
                                      {QStringLiteral("color"), look.color}});
        }
    }
    emit changed();
}

void AttachmentsPanelModel::followUploads()
{
    // Cleared before the search, so an upload that has ended does not linger. If several uploads
    // run for this item, the first one in the list is followed.
    m_runningHere.reset();
    for (const RunningUpload &running : m_uploads->running())
        if (running.item == m_item) {
            m_runningHere = running;
            break;
        }
    m_waitingRows.clear();
    for (const WaitingUpload &waiting : m_uploads->waiting()) {
        if (waiting.upload.item != m_item)
            continue;
        // A kept file may have no MIME type; the empty string then leaves the choice to the name,
        // so "plan.docx" gets the document look.
        const AttachmentKindLook look =
            attachmentKindLook(waiting.upload.mimeType.value_or(QString()), waiting.upload.fileName);
        // removeUpload() reads "id" and "name" back from these maps, so renaming either key here
        // breaks removal. A reason marks the row as failed and replaces the "Waiting to upload"
        // text.
        m_waitingRows.append(QVariantMap{
            {QStringLiteral("id"), waiting.upload.id},
            {QStringLiteral("icon"), materialIconText(look.icon)},
            {QStringLiteral("color"), look.color},
            {QStringLiteral("name"), waiting.upload.fileName},
            {QStringLiteral("size"), formatFileSize(waiting.upload.sizeBytes)},
            {QStringLiteral("state"), waiting.reason.value_or(QStringLiteral("Waiting to upload"))},
            {QStringLiteral("failed"), waiting.reason.has_value()}});
    }
    emit changed();
}

void AttachmentsPanelModel::retryUpload(const QString &id)
{
    // The coroutine owns its copy of the id and shares the uploads, and it uses nothing of this
    // model; it therefore needs no alive token.
    detach([](std::shared_ptr<PendingUploads> uploads,
              QString id) -> QCoro::Task<> { co_await uploads->retry(std::move(id)); }(m_uploads, id),
           QStringLiteral("AttachmentsPanel.retryUpload"));
}

void AttachmentsPanelModel::removeUpload(const QString &id)
{
    if (!m_surfaces)
        return;
    // The name for the question comes from the row itself. An id that is no longer waiting matches
    // no row, and nothing happens.
    for (const QVariant &row : std::as_const(m_waitingRows)) {
        const QVariantMap fields = row.toMap();
        if (fields.value(QStringLiteral("id")).toString() == id) {
            detach(runRemoveUpload(id, fields.value(QStringLiteral("name")).toString()),
                   QStringLiteral("AttachmentsPanel.removeUpload"));
            return;
        }
    }
}

QCoro::Task<> AttachmentsPanelModel::runRemoveUpload(QString id, QString fileName)
{
    const AliveToken alive = m_alive.token();
    // Held locally because the removal goes ahead once confirmed, even if the panel closed while
    // the question was open. The toast does need the panel, so alive is tested after remove() has
    // run.
    const auto uploads = m_uploads;
    const AttachmentDeleteTexts texts = removeWaitingUploadTexts(fileName);
    const bool confirmed =
        co_await showConfirmDialog(m_surfaces, QStringLiteral("Remove"), texts.message, texts.title, true);
    if (!confirmed)
        co_return;
    // Taken up by a resume while the question was open: it goes on.
    if (!uploads->remove(id) && alive)
        showToast(m_providers.notifier(toastControllerProvider),
                  fileName + QStringLiteral(" was not removed: it is going up now."));
}

// The pointer leads into m_list and is good until the next list arrives. The callers hand a copy
// to their coroutines and do not keep the pointer across a wait.
const Attachment *AttachmentsPanelModel::find(const QString &id) const
{
    if (!m_list.hasValue())
        return nullptr;
    for (const Attachment &attachment : m_list.value())
        if (attachment.id == id)
            return &attachment;
    return nullptr;
}

void AttachmentsPanelModel::showFailure(const std::exception_ptr &failure, std::function<void()> retry)
{
    const ErrorPresentation shown = toUserFacingError(failure);
    std::optional<ToastCallback> again;
    // Retry is offered when the caller supplied an action and the error says that trying again can
    // help; otherwise the toast has no button.
    if (retry && shown.isRetryable)
        again = ToastCallback(std::move(retry));
    showFailureToast(m_providers.notifier(toastControllerProvider), failure, std::move(again));
}

void AttachmentsPanelModel::add()
{
    // One upload at a time: a second request is ignored while one is under way.
    if (!m_editable || uploading())
        return;
    detach(runAdd(), QStringLiteral("AttachmentsPanel.add"));
}

QCoro::Task<> AttachmentsPanelModel::runAdd()
{
    const AliveToken alive = m_alive.token();
    std::optional<QString> path;
    try {
        path = co_await m_providers.read(pickAttachmentFileProvider)();
    } catch (...) {
        if (alive)
            showFailure(std::current_exception());
        co_return;
    }
    // A cancelled picker gives no path or an empty one and ends quietly, without a toast.
    if (!alive || !path || path->isEmpty())
        co_return;
    const PickedFile file = PickedFile::fromPath(*path);
    // Shows the file's name until PendingUploads has its own entry for it.
    m_uploadingName = file.name;
    m_uploadProgress.reset();
    emit changed();
    // The file is kept before it goes up, so a restart sends it again; from then on the row shows
    // the kept upload's fraction.
    const auto uploads = m_uploads;
    // Stays empty until the copy is stored, which tells the handler below whether there is
    // something to resume.
    std::optional<PendingUpload> kept;
    try {
        // Throws for a refused or unreadable file, so it has to stand inside the try to end as a
        // toast.
        PreparedUpload prepared = checkAttachmentSize(file);
        kept = co_await uploads->keep(std::move(prepared), m_item);
        // The kept upload now has its own row, so the temporary name is dropped. Sending goes on
        // whether or not the panel still exists.
        if (alive) {
            m_uploadingName.reset();
            emit changed();
        }
        co_await uploads->send(*kept);
        if (alive)
            showToast(m_providers.notifier(toastControllerProvider), QStringLiteral("Attachment uploaded"));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A file the service may still take stays kept: Retry sends that copy again.
        const bool stillKept = kept && !isRefusedForGood(failure);
        // The toast can outlive the panel, so its action tests alive again when pressed. With a
        // stored copy Retry resumes the kept uploads; without one it goes back to add() and asks
        // for a file again.
        if (alive)
            showFailure(failure, [this, alive, stillKept] {
                if (!alive)
                    return;
                if (stillKept)
                    resumePendingUploads(m_providers);
                else
                    add();
            });
    }
    if (!alive)
        co_return;
    // Needed for a failure before the file was kept, which would otherwise leave the name showing
    // and the panel busy; after a success it clears nothing new.
    m_uploadingName.reset();
    m_uploadProgress.reset();
    emit changed();
}

void AttachmentsPanelModel::open(const QString &id)
{
    const Attachment *attachment = find(id);
    if (!attachment)
        return;
    // Images are previewed from their URL and leave here; other types are downloaded first and
    // then opened.
    if (isImageMime(attachment->mimeType)) {
        emit previewRequested(resolveImageUrl(attachment->downloadUrl, m_providers.read(apiConfigProvider)->baseUrl()),
                              attachment->originalFilename);
        return;
    }
    detach(runDownloadAndOpen(*attachment), QStringLiteral("AttachmentsPanel.open"));
}

QCoro::Task<> AttachmentsPanelModel::runDownloadAndOpen(Attachment attachment)
{
    const AliveToken alive = m_alive.token();
    try {
        const QString path = co_await m_providers.read(attachmentProvider)->downloadToTemp(attachment);
        // If the panel closed during the download, the file stays in the download folder but is
        // not opened.
        if (!alive)
            co_return;
        const auto launcher = m_providers.read(urlLauncherProvider);
        if (launcher)
            openDownloadedFile(*launcher, m_providers.notifier(toastControllerProvider), path,
                               AttachmentController::downloadFolder(), attachment.originalFilename);
    } catch (...) {
        if (alive)
            showFailure(std::current_exception());
    }
}

void AttachmentsPanelModel::openMenu(const QString &id, const QRectF &anchor)
{
    const Attachment *attachment = find(id);
    // Menus are for editable panels, which is why runMenu() can ask for the entries with readOnly
    // set to false.
    if (!attachment || !m_editable || !m_surfaces)
        return;
    detach(runMenu(*attachment, anchor), QStringLiteral("AttachmentsPanel.menu"));
}

QCoro::Task<> AttachmentsPanelModel::runMenu(Attachment attachment, QRectF anchor)
{
    const AliveToken alive = m_alive.token();
    const std::optional<QString> chosen = co_await m_surfaces->showChoiceMenu(anchor, attachmentTileMenuEntries(false));
    // Closing the menu without a choice gives no value and ends here.
    if (!alive || !chosen)
        co_return;
    if (*chosen == QLatin1String(kAttachmentDownloadEntry)) {
        co_await runDownloadAndOpen(attachment);
        co_return;
    }
    // The surfaces are tested again because the window may have gone while the menu was open, and
    // the confirmation is shown on them.
    if (*chosen != QLatin1String(kAttachmentDeleteEntry) || !m_surfaces)
        co_return;
    const AttachmentDeleteTexts texts = deleteAttachmentTexts(attachment.originalFilename);
    const bool confirmed =
        co_await showConfirmDialog(m_surfaces, QStringLiteral("Delete"), texts.message, texts.title, true);
    // Unlike the removal of a waiting upload, this stops when the panel is gone, since the delete
    // below reads m_providers and m_item.
    if (!alive || !confirmed)
        co_return;
    try {
        // The controller's reload callback invalidates this item's list after the delete, and the
        // row disappears through the listener in the constructor.
        co_await m_providers.read(attachmentProvider)->deleteAttachment(attachment.id, m_item.entityType,
                                                                        m_item.entityId);
    } catch (...) {
        if (alive)
            showFailure(std::current_exception());
    }
}

void AttachmentsPanelModel::thumbnailFailed(const QString &url, const QString &error)
{
    // The failure goes to the log; rows, list state and toasts stay as they are.
    logLine(thumbnailFailureLine(url, error));
}

} // namespace quellory
