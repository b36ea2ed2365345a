/*
 * Shows the archived notes through the shared page model, with placeholders or an error state
 * while there is no usable list. Unlike a purely local change, a row action first calls the note
 * repository and then refreshes the list provider, whose change runs rebuild(). A failed
 * repository call ends the action with its exception, while a failed refresh only changes the page
 * through a callback.
 */
#include "features/settings/archived/archived_notes_page.h"

#include "core/store/collections/collection_providers.h"
#include "core/types/entity_kind.h"
#include "features/notes/public/note_repository.h"
#include "core/items/tokens/title_tokens.h"
#include "ui/theme/material_icons.h"

#include <QPointer>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace quellory {

namespace {

constexpr int kEmptyIcon = 0xE149; // archive
constexpr int kUnarchiveIcon = 0xE169;

// The list again from the service. A reload that fails does not fail the action (it went through):
// `reloadFailed` turns the page into its error state.
QCoro::Task<> reloadArchivedNotes(ProviderContainer *container, std::function<void()> reloadFailed)
{
    const bool reloaded = co_await container->notifier(archivedNotesProvider).joinSilentRefresh();
    // After the container is disposed there is no provider left to retry, so the failure is
    // dropped.
    if (!reloaded && !container->isDisposed())
        reloadFailed();
}

QCoro::Task<> unarchive(ProviderContainer *container, QString id, std::function<void()> reloadFailed)
{
    // If this throws, the reload below is skipped and the exception reaches the row's flow.
    co_await container->read(noteRepositoryProvider)->setArchived(id, false);
    co_await reloadArchivedNotes(container, std::move(reloadFailed));
}

// The version is the one the note had when its row was built, not one read at the time of the
// delete.
QCoro::Task<> remove(ProviderContainer *container, QString id, qint64 version, std::function<void()> reloadFailed)
{
    co_await container->read(noteRepositoryProvider)->deleteNote(id, version);
    co_await reloadArchivedNotes(container, std::move(reloadFailed));
}

} // namespace

ArchivedNotesPageModel::ArchivedNotesPageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent)
    : ArchivedPageModel(container, std::move(seams), parent)
{
    setTexts(QStringLiteral("Archived notes"), QStringLiteral("No archived notes"), materialIconText(kEmptyIcon));
    // Held as shared_ptr<void>, which still destroys the subscription with its real type, so the
    // header need not name it.
    m_watch = std::make_shared<ProviderSubscription<ArchivedNotesNotifier::State>>(
        container.listen(archivedNotesProvider, [this](const auto &, const auto &) { rebuild(); }));
    rebuild();
}

ArchivedNotesPageModel::~ArchivedNotesPageModel()
{
    m_watch.reset();
}

void ArchivedNotesPageModel::rebuild()
{
    const ArchivedNotesNotifier::State state = container().read(archivedNotesProvider);
    ProviderContainer *providers = &container();
    // An error counts only once loading is over, so a retry shows placeholders instead of the old
    // error. An old value beside the error does not keep the rows.
    if (state.hasError() && !state.isLoading()) {
        showError(state.error(), [providers] { providers->invalidate(archivedNotesProvider); });
        return;
    }
    if (state.isLoading() || !state.hasValue()) {
        showLoading();
        return;
    }
    // The action may finish after the page is gone; the guarded pointer then reads null and
    // nothing is shown.
    const QPointer<ArchivedNotesPageModel> page(this);
    const std::function<void()> reloadFailed = [page, providers] {
        // The refresh only tells whether it succeeded, so the error state gets an error made here.
        if (page)
            page->showError(std::make_exception_ptr(std::runtime_error("the archived notes could not be reloaded")),
                            [providers] { providers->invalidate(archivedNotesProvider); });
    };
    // Newest archive first, as every archived page lists its items (the service lists by creation).
    auto notes = state.value();
    // Notes without an archive time go last, and the stable sort keeps their order from the
    // service. Times of 10:00, none and 12:00 become 12:00, 10:00, none.
    std::stable_sort(notes.begin(), notes.end(), [](const auto &a, const auto &b) {
        return a->archivedAt && (!b->archivedAt || a->archivedAt->isAfter(*b->archivedAt));
    });
    std::vector<ArchivedRowEntry> rows;
    for (const auto &note : notes) {
        ArchivedRowEntry row;
        // A title may hold mention markup, which a plain text row would show raw.
        row.texts.title = plainTextFromMentionMarkup(noteDisplayTitle(*note));
        row.texts.restoreIcon = materialIconText(kUnarchiveIcon);
        row.texts.restoreLabel = QStringLiteral("Unarchive");
        row.texts.deleteConfirmTitle = QStringLiteral("Delete note?");
        row.texts.deleteConfirmMessage =
            QStringLiteral("The note moves to the trash. You can restore it from there for 30 days.");
        row.icon = materialIconText(int(entityKindIcon(EntityKinds::note).codePoint));
        const QString id = note->id;
        const qint64 version = note->version;
        row.restore = [providers, id, reloadFailed] { return unarchive(providers, id, reloadFailed); };
        row.remove = [providers, id, version, reloadFailed] { return remove(providers, id, version, reloadFailed); };
        rows.push_back(std::move(row));
    }
    showRows(std::move(rows));
}

} // namespace quellory
