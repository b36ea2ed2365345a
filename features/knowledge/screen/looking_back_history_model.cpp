/*
 * Lays the loaded memory history out as a timeline of month headers and cards, and runs the page's
 * actions on it. The rows are rebuilt from memoriesHistoryProvider when it changes, and m_names
 * can ask for the same rebuild. Opening a source, removing and rating first look the memory up by
 * id among the loaded pages, and do nothing if it is not there. Removing and clearing ask for
 * confirmation and go to the history notifier, while ratings go to memoryActionsProvider. These
 * flows are coroutines that may outlive the page, so they check that it still exists after
 * waiting.
 */
#include "features/knowledge/screen/looking_back_history_model.h"

#include "core/services/usage/analytics_logger.h"
#include "core/time/date_labels.h"
#include "features/knowledge/memory_format.h"
#include "features/knowledge/memory_history.h"
#include "features/knowledge/screen/memory_card.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/errors/error_toast.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>
#include <QVariantList>

namespace quellory {

namespace {

constexpr int kRemoveIcon = 0xE872;

QCoro::Task<std::optional<QString>> noChoice()
{
    co_return std::nullopt;
}

// Used when the confirm seam is unset. The answer is no, so clearing and removing cannot go ahead
// unasked.
QCoro::Task<bool> notConfirmed()
{
    co_return false;
}

// Without a toast controller the message is dropped. Callers check that the page is still mounted
// first.
void errorToast(const ViewContext &context, const QString &message)
{
    if (ToastController *toasts = context.toastController())
        showErrorToast(*toasts, message);
}

// Kept outside the class, with its own seams and id, so that it can resume after the page is
// destroyed. Choosing the entry does not remove at once: confirmRemove still asks.
QCoro::Task<> runMenu(QPointer<LookingBackHistoryModel> self, LookingBackSeams seams, QString memoryId, QRectF anchor)
{
    ChoiceMenuItem remove;
    remove.value = QStringLiteral("remove");
    remove.label = QStringLiteral("Remove from history");
    remove.icon = materialIconText(kRemoveIcon);
    remove.destructive = true;
    const auto chosen = co_await (seams.showMenu ? seams.showMenu(anchor, {remove}, QString()) : noChoice());
    if (chosen == u"remove" && self)
        co_await self->confirmRemove(memoryId);
}

// Returns a copy, so callers can keep it across a wait while the history changes underneath. Only
// hasValue is checked, so a loading state that still holds a value can serve too.
std::optional<Memory> loadedMemory(ProviderContainer &container, const QString &id)
{
    const auto state = container.read(memoriesHistoryProvider);
    if (!state.hasValue())
        return std::nullopt;
    for (const auto &memory : state.value().items) {
        if (memory->id == id)
            return *memory;
    }
    return std::nullopt;
}

} // namespace

LookingBackHistoryModel::LookingBackHistoryModel(ProviderContainer &container, LookingBackSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)),
      m_entries(std::make_unique<KeyedListModel>(QHash<int, QByteArray>{{ValuesRole, "values"}})),
      m_names(container, [this] { rebuild(); })
{
    // The unique_ptr stays the owner; it is destroyed before the QObject base, and the deleted
    // child detaches itself from its parent.
    m_entries->setParent(this);
    m_watches.push_back(holdSubscription(
        m_container.listen(memoriesHistoryProvider, [this](const auto &, const auto &) { rebuild(); })));
    rebuild();
}

LookingBackHistoryModel::~LookingBackHistoryModel()
{
    // The callback captures `this` and refills m_entries, so it is dropped while m_entries still
    // exists.
    m_watches.clear();
}

QObject *LookingBackHistoryModel::entries() const
{
    return m_entries.get();
}

// An unknown key gives an empty string.
QString LookingBackHistoryModel::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("title"), QStringLiteral("Looking Back")},
        {QStringLiteral("subtitle"), QStringLiteral("Moments from your past")},
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("clearAll"), QStringLiteral("Clear all")},
        {QStringLiteral("loading"), QStringLiteral("Loading Looking Back")},
        {QStringLiteral("errorTitle"), QStringLiteral("Could not load Looking Back")},
        {QStringLiteral("errorMessage"), QStringLiteral("Pull down or come back in a moment to try again.")},
        {QStringLiteral("retry"), QStringLiteral("Retry")},
        {QStringLiteral("emptyTitle"), QStringLiteral("Your past moments will gather here")},
        {QStringLiteral("emptyMessage"),
         QStringLiteral("As you keep notes, finish tasks, and reach goals, Looking Back will gently resurface them on "
                        "their anniversaries.")},
        {QStringLiteral("showLess"), QStringLiteral("Show less")},
        {QStringLiteral("more"), QStringLiteral("More")},
    };
    return labels.value(key);
}

void LookingBackHistoryModel::rebuild()
{
    const auto state = m_container.read(memoriesHistoryProvider);
    std::vector<KeyedItem> rows;
    // Reset first, so that a loading or failed state does not keep a true left by an earlier
    // rebuild.
    m_loadingMore = false;
    if (state.isLoading()) {
        m_state = QStringLiteral("loading");
    } else if (state.hasError()) {
        m_state = QStringLiteral("error");
    } else {
        const MemoriesHistoryState &history = state.value();
        m_loadingMore = history.loadingMore;
        m_state = history.items.isEmpty() ? QStringLiteral("empty") : QStringLiteral("data");
        // The full set of linked keys is gathered on each rebuild, not just those of new memories.
        // Keys are not made unique here, so an item linked from two memories is passed twice.
        std::vector<LinkedItemKey> named;
        for (const auto &memory : history.items) {
            const auto keys = linkedItemKeysOf(*memory);
            named.insert(named.end(), keys.begin(), keys.end());
        }
        m_names.follow(named);
        const auto timeline = memoryTimeline(history.items);
        // An entry is either a memory or a month header. For header, card, card, header, card the
        // row keys are "month-0", id, id, "month-3", id; only index 4 is passed as last, and only
        // index 0 is marked "first".
        for (std::size_t i = 0; i < timeline.size(); ++i) {
            const MemoryTimelineEntry &entry = timeline[i];
            if (entry.memory) {
                rows.push_back(
                    KeyedItem{entry.memory->id,
                              {{ValuesRole, memoryCardValues(m_container, *entry.memory, i + 1 == timeline.size())}}});
            } else {
                const QVariantMap header{{QStringLiteral("kind"), QStringLiteral("month")},
                                         {QStringLiteral("header"), entry.monthHeader},
                                         {QStringLiteral("first"), i == 0}};
                // Keyed by position in the timeline, which keeps the header keys distinct even if
                // two headers have the same text.
                rows.push_back(KeyedItem{QStringLiteral("month-%1").arg(i), {{ValuesRole, header}}});
            }
        }
    }
    m_entries->setItems(std::move(rows));
    emit changed();
}

void LookingBackHistoryModel::back()
{
    if (m_seams.back)
        m_seams.back();
}

void LookingBackHistoryModel::refresh()
{
    detach(m_container.notifier(memoriesHistoryProvider).refresh(), QStringLiteral("MemoriesHistoryNotifier"));
}

void LookingBackHistoryModel::nearEnd()
{
    // Goes straight to the notifier; m_loadingMore is not consulted here.
    detach(m_container.notifier(memoriesHistoryProvider).loadMore(), QStringLiteral("LookingBack.loadMore"));
}

void LookingBackHistoryModel::clearAll()
{
    detach(confirmClearAll(), QStringLiteral("LookingBack.clearAll"));
}

void LookingBackHistoryModel::openMenu(const QString &memoryId, double x, double y, double width, double height)
{
    detach(runMenu(QPointer<LookingBackHistoryModel>(this), m_seams, memoryId, QRectF(x, y, width, height)),
           QStringLiteral("MemoryMoreMenu"));
}

void LookingBackHistoryModel::openSource(const QString &memoryId, int index)
{
    const auto memory = loadedMemory(m_container, memoryId);
    // Index 0 is the hero and 1 onwards are the entries of `more`, so index may equal more.size().
    // With two entries, 2 opens more[1] and 3 is ignored.
    if (!memory || index < 0 || index > memory->more.size())
        return;
    // Refers into the local copy of the memory, so it stays valid through both calls below. The
    // usage event goes out before the item opens, and also when no openItem seam is set.
    const MemorySourceItem &item = index == 0 ? memory->hero : *memory->more[index - 1];
    sendMemoryUsage(m_container, QStringLiteral("memory_source_opened"),
                    Json{{"entity_type", item.entityType.toStdString()},
                         {"tier", enumJsonWord(memory->tier).toStdString()}});
    if (m_seams.openItem)
        m_seams.openItem(item.entityType, item.entityId);
}

void LookingBackHistoryModel::pressHelpful(const QString &memoryId)
{
    // The empty rectangle means there is no anchor for this button; pressNotHelpful passes its
    // own, which chooseFeedback receives together with the menu seam.
    detach(rate(memoryId, true, QRectF()), QStringLiteral("ReflectionFeedbackButtons"));
}

void LookingBackHistoryModel::pressNotHelpful(const QString &memoryId, double x, double y, double width, double height)
{
    detach(rate(memoryId, false, QRectF(x, y, width, height)), QStringLiteral("ReflectionFeedbackButtons"));
}

QCoro::Task<> LookingBackHistoryModel::confirmClearAll()
{
    const QPointer<LookingBackHistoryModel> self(this);
    const ViewContext context(this, m_container);
    const bool confirmed = co_await (m_seams.confirm ? m_seams.confirm(QStringLiteral("Clear Looking Back?"),
                                                                       QStringLiteral("This permanently removes every past moment from this list. It won't change your notes, tasks, or goals."),
                                                                       QStringLiteral("Clear all"))
                                                     : notConfirmed());
    // The question can outlast the page, so `self` is checked before m_container is read through
    // `this`.
    if (!confirmed || !self)
        co_return;
    // Failure arrives as false, not as an exception. Success shows no toast. After this wait only
    // `context` is used, so the page may close meanwhile.
    const bool cleared = co_await m_container.notifier(memoriesHistoryProvider).clearAll();
    if (!cleared && context.isMounted())
        errorToast(context, QStringLiteral("Couldn't clear that just now. Try again."));
}

QCoro::Task<> LookingBackHistoryModel::confirmRemove(QString memoryId)
{
    const QPointer<LookingBackHistoryModel> self(this);
    const ViewContext context(this, m_container);
    // Looked up before asking, because the question names the memory's date.
    const auto memory = loadedMemory(m_container, memoryId);
    if (!memory)
        co_return;
    const bool confirmed = co_await (
        m_seams.confirm ? m_seams.confirm(QStringLiteral("Remove this moment?"),
                                          memoryDateLabel(memory->localDate) +
                                              QStringLiteral(" leaves Looking Back for good. It won't change your notes, tasks, or goals."),
                                          QStringLiteral("Remove"))
                        : notConfirmed());
    if (!confirmed || !self)
        co_return;
    const bool removed = co_await m_container.notifier(memoriesHistoryProvider).remove(memoryId);
    if (!removed && context.isMounted())
        errorToast(context, QStringLiteral("Couldn't remove that. Try again."));
}

QCoro::Task<> LookingBackHistoryModel::rate(QString memoryId, bool helpful, QRectF anchor)
{
    const auto memory = loadedMemory(m_container, memoryId);
    // One flag serves the whole page: while a rating is being saved, presses on other cards are
    // ignored too.
    if (m_busy || !memory)
        co_return;
    const QPointer<LookingBackHistoryModel> self(this);
    const ViewContext context(this, m_container);
    // A local copy of the pointer, because the usage event at the end is sent even if the page has
    // closed by then and `this` can no longer be used.
    ProviderContainer *container = &m_container;
    const std::optional<FeedbackChoice> choice =
        co_await chooseFeedback(memory->feedback, helpful, anchor, m_seams.showMenu);
    // No choice leaves the feedback as it was. Otherwise `clearing` decides between removing the
    // rating and setting the chosen value and reason.
    if (!choice || !self)
        co_return;
    m_busy = true;
    std::exception_ptr failure;
    try {
        MemoryActions &actions = container->notifier(memoryActionsProvider);
        if (choice->clearing)
            co_await actions.clearFeedback(memoryId);
        else
            co_await actions.setFeedback(memoryId, choice->value, choice->reason);
    } catch (...) {
        failure = std::current_exception();
    }
    // Storing the exception lets success and failure both pass through here. If a failure skipped
    // this reset, the page would ignore every later rating.
    if (self)
        self->m_busy = false;
    if (failure) {
        if (context.isMounted())
            errorToast(context, QStringLiteral("Couldn't save that. Try again."));
        co_return;
    }
    // Reached only when the save succeeded, so failed ratings are not counted.
    sendFeedbackUsage(*container, *choice);
}

} // namespace quellory
