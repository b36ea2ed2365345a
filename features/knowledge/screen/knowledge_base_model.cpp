/*
 * Turns four watched providers (profile summary, knowledge items, pending patches, list
 * preferences) into the strings, maps and keyed rows that the page binds to. A provider change
 * calls rebuild, which recomputes the fields, refills both row models and emits changed. Actions
 * on the data do not edit those fields: they call a notifier, and its new state comes back through
 * the same watches. Only the tab and the search text are set in the model directly. Flows with a
 * question or a toast are coroutines, so the page may be destroyed while they wait, and they check
 * for that before touching it again.
 */
#include "features/knowledge/screen/knowledge_base_model.h"

#include "core/api/error_presentation.h"
#include "core/time/date_time.h"
#include "features/knowledge/knowledge_format.h"
#include "features/knowledge/public/knowledge_providers.h"
#include "features/tasks/public/list_preferences.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/errors/error_toast.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/toast_controller.h"

#include <QColor>
#include <QPointer>

namespace quellory {

namespace {

// selectCategory writes under this key and rebuildItems reads it back; the two must agree, or a
// chosen category would never reach the chips.
const QString kCategoryKey = QStringLiteral("knowledge_category");
constexpr int kClearAllIcon = 0xE16C; // delete_sweep

// Loading is tested first, so a loading state reads as "loading" even if it also holds an error or
// an earlier value. What is neither loading nor failed counts as "data", and the rebuild methods
// call value() on the strength of that word.
template <typename T> QString stateName(const AsyncValue<T> &state)
{
    if (state.isLoading())
        return QStringLiteral("loading");
    return state.hasError() ? QStringLiteral("error") : QStringLiteral("data");
}

template <typename T> QString errorText(const AsyncValue<T> &state)
{
    return state.hasError() ? toUserFacingError(state.error()).message : QString();
}

// Drops the alpha: 0xFF112233 becomes "#112233".
QString colorText(quint32 argb)
{
    return QColor::fromRgba(argb).name(QColor::HexRgb);
}

// The colour at 15 %, for the fill behind a badge in that colour.
QString tintText(quint32 argb)
{
    // The colour's own alpha is replaced, not multiplied. HexArgb is needed to keep it and puts it
    // first: 0.15 of 255 is 38, hex 26, so 0xFF112233 becomes "#26112233".
    QColor tint = QColor::fromRgba(argb);
    tint.setAlphaF(0.15f);
    return tint.name(QColor::HexArgb);
}

// Everything is turned into display text here, so the view has no formatting to do. `now` is
// passed in so that the rows of one rebuild measure their ages from the same moment. The pin
// tooltip names what a press would do, so it reads as the opposite of `pinned`.
QVariantMap itemValues(const KnowledgeEntity &item, const DateTime &now)
{
    const QString percent = QString::number(confidencePercent(item.confidence));
    return {
        {QStringLiteral("categoryLabel"), knowledgeCategoryLabel(item.category)},
        {QStringLiteral("categoryIcon"), knowledgeCategoryIcon(item.category)},
        {QStringLiteral("confidenceColor"), colorText(confidenceColor(item.confidence))},
        {QStringLiteral("confidenceTint"), tintText(confidenceColor(item.confidence))},
        {QStringLiteral("confidenceTooltip"), percent + QStringLiteral("% confidence")},
        {QStringLiteral("confidenceBadge"), percent + QStringLiteral("% confident")},
        {QStringLiteral("entityType"), item.entityType},
        {QStringLiteral("subject"), item.subject},
        {QStringLiteral("content"), item.content},
        {QStringLiteral("pinned"), item.isPinned},
        {QStringLiteral("pinTooltip"),
         item.isPinned ? QStringLiteral("Unpin from core facts") : QStringLiteral("Pin to core facts")},
        {QStringLiteral("mentions"), mentionCountText(item.mentionCount)},
        {QStringLiteral("updated"), QStringLiteral("Updated: ") + knowledgeUpdatedAge(item.updatedAt, now)},
    };
}

// The Review tab's counterpart of itemValues. Label, colour and icon come from one
// patchOperationBadge result, so they agree with each other; the colour goes out twice, solid and
// tinted.
QVariantMap patchValues(const KnowledgePatch &patch)
{
    const PatchOperationBadge badge = patchOperationBadge(patch.operation);
    return {
        {QStringLiteral("badgeLabel"), badge.label},
        {QStringLiteral("badgeColor"), colorText(badge.color)},
        {QStringLiteral("badgeTint"), tintText(badge.color)},
        {QStringLiteral("badgeIcon"), badge.icon},
        {QStringLiteral("confidence"),
         QString::number(confidencePercent(patch.confidence)) + QStringLiteral("% confidence")},
        {QStringLiteral("description"), patch.description},
        {QStringLiteral("proposed"), formatProposedContent(patch.proposedContent)},
    };
}

QString clearAllMessage()
{
    return QStringLiteral("This will permanently delete everything I've learned about you:\n"
                          "• All knowledge entries\n"
                          "• All pending review items\n"
                          "• Your AI profile summary\n\n"
                          "This action cannot be undone.");
}

// The outcome of a flow, while its page is still shown: the failure's toast, or `success`.
void reportOutcome(const ViewContext &context, const std::exception_ptr &failure, const QString &success)
{
    // Callers reach this after a wait on the service, when the page may be gone; the outcome is
    // then dropped without a toast.
    if (!context.isMounted())
        return;
    if (failure)
        showErrorToastFor(context, failure);
    else if (ToastController *toasts = context.toastController())
        showToast(*toasts, success);
}

// Used when the showMenu seam is unset: both arms of the conditional in chooseFromMenu must give
// the same task type, and an empty choice ends that flow.
QCoro::Task<std::optional<QString>> noChoice()
{
    co_return std::nullopt;
}

// A free function with its own copies of the seams and a QPointer, not a member, because the page
// can be destroyed while the menu is open and a member coroutine would resume on a dangling
// `this`.
QCoro::Task<> chooseFromMenu(QPointer<KnowledgeBaseModel> self, KnowledgePageSeams seams, QRectF anchor)
{
    ChoiceMenuItem clear;
    clear.value = QStringLiteral("clear_all");
    clear.label = QStringLiteral("Clear All Memory");
    clear.icon = materialIconText(kClearAllIcon);
    clear.destructive = true;
    const std::optional<QString> chosen = co_await (seams.showMenu ? seams.showMenu(anchor, {clear}) : noChoice());
    // An empty optional is unequal to the text, so making no choice falls through here. `self` is
    // tested only after the wait, when it matters.
    if (chosen == u"clear_all" && self)
        co_await self->confirmClearAll();
}

} // namespace

KnowledgeBaseModel::KnowledgeBaseModel(ProviderContainer &container, KnowledgePageSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)),
      m_items(std::make_unique<KeyedListModel>(QHash<int, QByteArray>{{ValuesRole, "values"}})),
      m_patches(std::make_unique<KeyedListModel>(QHash<int, QByteArray>{{ValuesRole, "values"}}))
{
    // The unique_ptrs remain the owners. They are destroyed before the QObject base, and a deleted
    // child removes itself from its parent, so the two models are not deleted twice.
    m_items->setParent(this);
    m_patches->setParent(this);
    // Generic parameters let one callback serve four providers with different state types. The
    // values passed in are ignored, since rebuild reads the current states itself.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(profileSummaryProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(knowledgeEntitiesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(pendingPatchesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(listPreferencesProvider, changedAny)));
    // Fills the properties from what the providers hold now, without waiting for a first change.
    rebuild();
}

KnowledgeBaseModel::~KnowledgeBaseModel()
{
    // The callbacks capture `this` and write to the row models, so the subscriptions are dropped
    // while those models still exist.
    m_watches.clear();
}

QObject *KnowledgeBaseModel::items() const
{
    return m_items.get();
}

QObject *KnowledgeBaseModel::patches() const
{
    return m_patches.get();
}

// The table is static, so it is built once, on the first call. An unknown key gives an empty
// string, so a mistyped key shows as missing text and not as an error.
QString KnowledgeBaseModel::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("title"), QStringLiteral("Knowledge base")},
        {QStringLiteral("whatIKnow"), QStringLiteral("What I Know")},
        {QStringLiteral("review"), QStringLiteral("Review")},
        {QStringLiteral("more"), QStringLiteral("More")},
        {QStringLiteral("aiSummary"), QStringLiteral("AI Summary")},
        {QStringLiteral("aiSummaryHint"), QStringLiteral("What I know about you (passed to AI)")},
        {QStringLiteral("regenerate"), QStringLiteral("Regenerate summary")},
        {QStringLiteral("summaryHeading"), QStringLiteral("Summary:")},
        {QStringLiteral("noSummary"), QStringLiteral("No summary yet, it builds up as you chat.")},
        {QStringLiteral("coreFacts"), QStringLiteral("Core Facts (always included):")},
        {QStringLiteral("summaryError"), QStringLiteral("Failed to load summary. Check your connection and try again.")},
        {QStringLiteral("search"), QStringLiteral("Search knowledge…")},
        {QStringLiteral("clear"), QStringLiteral("Clear")},
        {QStringLiteral("retry"), QStringLiteral("Retry")},
        {QStringLiteral("emptyMessage"), QStringLiteral("Chat with Quellory and it learns about you.")},
        {QStringLiteral("delete"), QStringLiteral("Delete")},
        {QStringLiteral("caughtUp"), QStringLiteral("All caught up")},
        {QStringLiteral("caughtUpMessage"), QStringLiteral("No knowledge items need your review.")},
        {QStringLiteral("proposed"), QStringLiteral("Proposed:")},
        {QStringLiteral("approve"), QStringLiteral("Approve")},
        {QStringLiteral("reject"), QStringLiteral("Reject")},
        {QStringLiteral("loadingItems"), QStringLiteral("Loading what Quellory knows")},
        {QStringLiteral("loadingProfile"), QStringLiteral("Loading your profile")},
    };
    return labels.value(key);
}

void KnowledgeBaseModel::setTab(int tab)
{
    // Only 0 and 1 are tabs. An unchanged value returns early, so tabChanged is emitted for real
    // changes only.
    if (tab == m_tab || tab < 0 || tab > 1)
        return;
    m_tab = tab;
    emit tabChanged();
}

void KnowledgeBaseModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // The search text affects the items alone, so the summary and the patches are left as they
    // are.
    rebuildItems();
    emit changed();
}

void KnowledgeBaseModel::rebuild()
{
    const auto summary = m_container.read(profileSummaryProvider);
    m_summaryState = stateName(summary);
    // This test does not look at loading, so a value still held by a loading state keeps its text.
    // The core facts below are stricter: they are cleared and refilled only in the "data" state.
    m_summaryText = summary.hasValue() && !summary.hasError() ? summary.value().summary : QString();
    m_coreFacts.clear();
    if (m_summaryState == u"data") {
        for (const auto &fact : summary.value().coreFacts)
            m_coreFacts << fact->content;
    }
    rebuildItems();
    rebuildPatches();
    emit changed();
}

void KnowledgeBaseModel::rebuildItems()
{
    // The category comes from the stored preferences on each rebuild and is not kept in the model.
    // No stored category selects "All" and is handed to filterKnowledge as an empty optional.
    const std::optional<KnowledgeCategory> selected =
        storedKnowledgeCategory(m_container.read(listPreferencesProvider)[kCategoryKey]);
    m_chips.clear();
    m_chips.append(QVariantMap{{QStringLiteral("name"), QString()},
                               {QStringLiteral("label"), QStringLiteral("All")},
                               {QStringLiteral("selected"), !selected}});
    // Categories are made from the numbers 0 to 7, so this relies on the enum running from 0
    // without gaps. An enumerator with the value 8 would get no chip until the bound is raised.
    for (int i = 0; i < 8; ++i) {
        const auto category = KnowledgeCategory(i);
        m_chips.append(QVariantMap{{QStringLiteral("name"), enumName(category)},
                                   {QStringLiteral("label"), knowledgeCategoryLabel(category)},
                                   {QStringLiteral("selected"), selected == category}});
    }
    const auto state = m_container.read(knowledgeEntitiesProvider);
    m_itemsState = stateName(state);
    m_itemsError = errorText(state);
    m_emptyTitle = knowledgeEmptyTitle(selected);
    // Outside the "data" state the rows stay empty, so the setItems call below clears the list
    // while it loads or after a failure.
    std::vector<KeyedItem> rows;
    if (m_itemsState == u"data") {
        // Taken from the container's scheduler, once per rebuild. The "Updated" texts therefore
        // move on only when something causes another rebuild.
        const DateTime now = DateTime::fromTimePoint(m_container.scheduler().now(), true);
        for (const auto &item : filterKnowledge(state.value(), selected, m_query))
            rows.push_back(KeyedItem{item->id, {{ValuesRole, itemValues(*item, now)}}});
    }
    // Also true when items exist but the category or the search lets none through; it is false
    // while loading or on an error, so an empty list alone does not mean "empty".
    m_itemsEmpty = m_itemsState == u"data" && rows.empty();
    m_items->setItems(std::move(rows));
}

void KnowledgeBaseModel::rebuildPatches()
{
    const auto state = m_container.read(pendingPatchesProvider);
    // The badge and the rows share this one test, so the count matches the listed patches and
    // falls to 0 while loading or after an error.
    const bool data = state.hasValue() && !state.isLoading() && !state.hasError();
    m_reviewBadge = data ? int(state.value().size()) : 0;
    m_patchesState = stateName(state);
    m_patchesError = errorText(state);
    std::vector<KeyedItem> rows;
    if (data) {
        for (const auto &patch : state.value())
            rows.push_back(KeyedItem{patch->id, {{ValuesRole, patchValues(*patch)}}});
    }
    m_patchesEmpty = data && rows.empty();
    m_patches->setItems(std::move(rows));
}

void KnowledgeBaseModel::openMenu(double x, double y, double width, double height)
{
    detach(chooseFromMenu(QPointer<KnowledgeBaseModel>(this), m_seams, QRectF(x, y, width, height)),
           QStringLiteral("KnowledgeBasePage.menu"));
}

void KnowledgeBaseModel::selectCategory(const QString &name)
{
    // Nothing is changed in the model here. Once the preference is set, the watch on
    // listPreferencesProvider runs rebuild, which marks the chip and filters the items.
    detach(m_container.notifier(listPreferencesProvider).set(kCategoryKey, name), QStringLiteral("ListPreferences"));
}

void KnowledgeBaseModel::refreshSummary()
{
    // This refresh passes through loading, so summaryState turns "loading" and the core facts are
    // cleared until the answer arrives; refreshItems and refreshPatches empty their lists in the
    // same way.
    detach(m_container.notifier(profileSummaryProvider).refresh(), QStringLiteral("ProfileSummaryNotifier"));
}

void KnowledgeBaseModel::refreshItems()
{
    detach(m_container.notifier(knowledgeEntitiesProvider).refresh(), QStringLiteral("KnowledgeEntitiesNotifier"));
}

void KnowledgeBaseModel::refreshPatches()
{
    detach(m_container.notifier(pendingPatchesProvider).refresh(), QStringLiteral("PendingPatchesNotifier"));
}

void KnowledgeBaseModel::togglePin(const QString &id)
{
    // The run methods take their ids by value: a coroutine keeps a reference parameter as a
    // reference, and the caller's string may be gone when the flow resumes.
    detach(runTogglePin(id), QStringLiteral("KnowledgeScreen.pin"));
}

void KnowledgeBaseModel::deleteItem(const QString &id)
{
    detach(runDelete(id), QStringLiteral("KnowledgeScreen.delete"));
}

void KnowledgeBaseModel::approve(const QString &patchId)
{
    detach(runReview(patchId, true), QStringLiteral("KnowledgeReviewTab.approve"));
}

void KnowledgeBaseModel::reject(const QString &patchId)
{
    detach(runReview(patchId, false), QStringLiteral("KnowledgeReviewTab.reject"));
}

QCoro::Task<> KnowledgeBaseModel::confirmClearAll()
{
    const QPointer<KnowledgeBaseModel> self(this);
    const ViewContext context(this, m_container);
    bool confirmed = false;
    // With no confirm seam `confirmed` stays false, so nothing is deleted without a yes.
    if (m_seams.confirm)
        confirmed = co_await m_seams.confirm(QStringLiteral("Clear All Memory?"), clearAllMessage(),
                                             QStringLiteral("Clear all"));
    // `this` must not be used until `self` has been checked, because the question can outlast the
    // page; the m_container read below depends on this order.
    if (!confirmed || !self)
        co_return;
    ProviderContainer *container = &m_container;
    std::exception_ptr failure;
    qint64 count = 0;
    try {
        count = co_await container->notifier(knowledgeMutationsProvider).clearAll();
    } catch (...) {
        failure = std::current_exception();
    }
    // The message is built before the call even on failure, when count is still 0, but
    // reportOutcome then shows the error. A count of 1 gives "Cleared 1 knowledge entry", 3 gives
    // "Cleared 3 knowledge entries".
    reportOutcome(context, failure, clearedKnowledgeMessage(count));
}

QCoro::Task<> KnowledgeBaseModel::runTogglePin(QString id)
{
    const ViewContext context(this, m_container);
    // A copy, so a list that changes during the wait cannot affect it. An id no longer in the list
    // ends the flow without a call or a toast.
    std::optional<KnowledgeEntity> entity;
    for (const auto &item : m_container.notifier(knowledgeEntitiesProvider).current()) {
        if (item->id == id)
            entity = *item;
    }
    if (!entity)
        co_return;
    ProviderContainer *container = &m_container;
    std::exception_ptr failure;
    bool pinned = false;
    try {
        const KnowledgeEntity updated = co_await container->notifier(knowledgeMutationsProvider).togglePin(*entity);
        // The toast follows the service's answer, not a flip of the old value. After this wait
        // only locals are used, which is why no QPointer is needed here.
        pinned = updated.isPinned;
    } catch (...) {
        failure = std::current_exception();
    }
    reportOutcome(context, failure, pinned ? QStringLiteral("Pinned to core facts") : QStringLiteral("Unpinned"));
}

QCoro::Task<> KnowledgeBaseModel::runDelete(QString id)
{
    const QPointer<KnowledgeBaseModel> self(this);
    // Looked up before asking, because the question quotes the subject.
    QString subject;
    for (const auto &item : m_container.notifier(knowledgeEntitiesProvider).current()) {
        if (item->id == id)
            subject = item->subject;
    }
    bool confirmed = false;
    if (m_seams.confirm)
        confirmed = co_await m_seams.confirm(QStringLiteral("Delete Knowledge"),
                                             QStringLiteral("Are you sure you want to delete \"") + subject +
                                                 QStringLiteral("\"?"),
                                             QStringLiteral("Delete"));
    if (!confirmed || !self)
        co_return;
    // deleteEntity throws its failure on, so it is caught here to end the flow normally.
    try {
        co_await m_container.notifier(knowledgeMutationsProvider).deleteEntity(id);
    } catch (...) {
        // The list reloads from the service; nothing is shown.
    }
}

QCoro::Task<> KnowledgeBaseModel::runReview(QString patchId, bool approve)
{
    const ViewContext context(this, m_container);
    ProviderContainer *container = &m_container;
    std::exception_ptr failure;
    try {
        // The patch is not looked up and no confirmation is asked. The returned item is ignored
        // because reviewPatch brings both lists up to date itself, and the watches then rebuild
        // the rows.
        co_await container->notifier(knowledgeMutationsProvider)
            .reviewPatch(patchId, approve ? ReviewAction::approve : ReviewAction::reject);
    } catch (...) {
        failure = std::current_exception();
    }
    reportOutcome(context, failure,
                  approve ? QStringLiteral("Knowledge approved and saved!") : QStringLiteral("Knowledge rejected"));
}

} // namespace quellory
