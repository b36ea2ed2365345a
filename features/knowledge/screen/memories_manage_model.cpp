/*
 * Loads the hidden dates and the hidden memory sources together and shows them as one flat list of
 * rows, where a restored row leaves the page before the repository has answered. reload() fills
 * m_dates and m_items, and rebuild() derives the rows from these lists and m_state, so a change to
 * one of them reaches the page only with another rebuild(). restoreRow() finds its entry by the
 * row key that rebuild() gave it, then leaves the removal and the rollback to restoreEntry().
 */
#include "features/knowledge/screen/memories_manage_model.h"

#include "core/api/api_error.h"
#include "core/api/api_request.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/time/date_labels.h"
#include "core/types/small_helpers.h"
#include "features/knowledge/memory_format.h"
#include "features/knowledge/memory_repository.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/errors/error_toast.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>

#include <algorithm>

namespace quellory {

namespace {

constexpr int kHideDateIcon = 0xE122; // event

QString dateKey(const HiddenDate &date)
{
    // mid(5) drops the first five characters of hiddenDateKey() and keeps the MM-DD part, so 3
    // March gets "date-03-03". Only the row key is cut; unhideDate() is given the whole one.
    return QStringLiteral("date-") + hiddenDateKey(date).mid(5);
}

QString itemKey(const SuppressedItem &item)
{
    // The kind is part of the key because ids are not known to be unique across kinds: a note 7
    // and a task 7 become "item-note/7" and "item-task/7".
    return QStringLiteral("item-") + item.entityType + QLatin1Char('/') + item.entityId;
}

QVariantMap row(const QString &kind, int icon, const QString &title, const QString &subtitle)
{
    // Section labels and entries carry the same four fields, so QML can bind to each of them on
    // both; a section has icon 0 and an empty subtitle.
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("icon"), icon}, {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle}};
}

// Takes `entry` out of `list` at once; puts it back at its place when `call` fails (an offline
// write counts as done). False when it failed.
template <typename T>
QCoro::Task<bool> restoreEntry(QPointer<MemoriesManageModel> self, std::vector<T> *list, T entry, QCoro::Task<> call)
{
    // A QCoro task starts running as soon as it is called, so everything down to the first
    // co_await happens inside the call. The entry is therefore already out of the list when
    // restoreRow() rebuilds the rows.
    const auto found = std::find_if(list->begin(), list->end(), [&](const T &value) { return valueEquals(value, entry); });
    if (found == list->end())
        co_return true;
    const std::size_t index = std::size_t(found - list->begin());
    std::vector<T> without = *list;
    without.erase(without.begin() + qsizetype(index));
    *list = without;
    const std::exception_ptr failure = (co_await failureUnlessQueued(std::move(call))).failure;
    if (!failure)
        co_return true;
    logLine(QStringLiteral("[MemoriesManageScreen] restore failed: ") + failureText(failure));
    // `list` points at a member of the model, so it may be written only while the model exists.
    // The log line above needs local values alone.
    if (self) {
        // Back at the old index: with [A, B, C] and B taken out, index 1 turns [A, C] into [A, B,
        // C] again.
        without.insert(without.begin() + qsizetype(std::min(index, without.size())), entry);
        *list = without;
    }
    co_return false;
}

} // namespace

QString hiddenItemKindLabel(const QString &kind)
{
    if (kind == u"note")
        return QStringLiteral("Note");
    if (kind == u"task")
        return QStringLiteral("Task");
    if (kind == u"goal")
        return QStringLiteral("Goal");
    return kind;
}

QString hiddenItemTitle(const SuppressedItem &item)
{
    // Trimming serves the test alone: "   " counts as missing, while " Plan " is returned with its
    // spaces.
    if (!item.title || trimText(*item.title).isEmpty())
        return QStringLiteral("No longer available");
    return *item.title;
}

MemoriesManageModel::MemoriesManageModel(ProviderContainer &container, std::function<void()> back, QObject *parent)
    : QObject(parent), m_container(container), m_back(std::move(back)),
      m_rows(std::make_unique<KeyedListModel>(QHash<int, QByteArray>{{ValuesRole, "values"}}))
{
    // Having both a parent and a unique_ptr doesn't delete the list twice: the member is destroyed
    // before the QObject base deletes its children, and a destroyed child takes itself off its
    // parent's list.
    m_rows->setParent(this);
    load();
}

MemoriesManageModel::~MemoriesManageModel() = default;

QObject *MemoriesManageModel::rows() const
{
    return m_rows.get();
}

QString MemoriesManageModel::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("title"), QStringLiteral("Manage Looking Back")},
        {QStringLiteral("subtitle"), QStringLiteral("Restore dates or items you’ve hidden")},
        {QStringLiteral("loading"), QStringLiteral("Loading your hidden items")},
        {QStringLiteral("errorTitle"), QStringLiteral("Could not load your hidden items")},
        {QStringLiteral("errorMessage"), QStringLiteral("Come back in a moment to try again.")},
        {QStringLiteral("retry"), QStringLiteral("Retry")},
        {QStringLiteral("emptyTitle"), QStringLiteral("Nothing hidden")},
        {QStringLiteral("emptyMessage"),
         QStringLiteral("When you hide a date or a memory from the Today card, it shows up here so you can bring it back.")},
        {QStringLiteral("restore"), QStringLiteral("Restore")},
    };
    // An unknown key gives an empty string.
    return labels.value(key);
}

void MemoriesManageModel::back()
{
    if (m_back)
        m_back();
}

void MemoriesManageModel::load()
{
    detach(reload(), QStringLiteral("MemoriesManageScreen"));
}

void MemoriesManageModel::restore(const QString &key)
{
    detach(restoreRow(key), QStringLiteral("MemoriesManageScreen.restore"));
}

QCoro::Task<> MemoriesManageModel::reload()
{
    const QPointer<MemoriesManageModel> self(this);
    m_state = QStringLiteral("loading");
    // Clears the rows while loading, since rebuild() makes them for "data" only. m_dates and
    // m_items keep their old entries until both answers are in.
    rebuild();
    const auto repository = m_container.read(memoryRepositoryProvider);
    // Both requests go out at once.
    auto dates = repository->hiddenDates();
    auto items = repository->suppressions();
    // The answers go into locals because the model may be destroyed during either wait; members
    // are written only after the check of `self`.
    std::vector<HiddenDate> loadedDates;
    std::vector<SuppressedItem> loadedItems;
    bool failed = false;
    // Each request has its own try, so a failure of the dates doesn't skip the wait for the items,
    // and a failure of either sets the flag.
    try {
        loadedDates = co_await std::move(dates);
    } catch (...) {
        failed = true;
    }
    try {
        loadedItems = co_await std::move(items);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    // One failure drops both lists, even when the other one loaded, so the page doesn't show half
    // of what is hidden. nothingHidden() is then true as well, so read it together with state().
    m_dates = failed ? std::vector<HiddenDate>() : std::move(loadedDates);
    m_items = failed ? std::vector<SuppressedItem>() : std::move(loadedItems);
    m_state = failed ? QStringLiteral("error") : QStringLiteral("data");
    rebuild();
}

QCoro::Task<> MemoriesManageModel::restoreRow(QString key)
{
    const QPointer<MemoriesManageModel> self(this);
    const ViewContext context(this, m_container);
    const auto repository = m_container.read(memoryRepositoryProvider);
    // Stays true when the key matches no row, so an unknown key ends in a rebuild without a toast.
    bool restored = true;
    QString failureMessage;
    for (const HiddenDate &date : m_dates) {
        if (dateKey(date) == key) {
            auto call = repository->unhideDate(hiddenDateKey(date));
            // `date` refers into m_dates, which this call changes. The entry is passed by value,
            // so it is copied first; afterwards neither `date` nor the loop's iterators may be
            // used, which is why the break has to follow.
            auto run = restoreEntry(self, &m_dates, date, std::move(call));
            // Takes the row off the page while the request is still running.
            rebuild();
            restored = co_await std::move(run);
            failureMessage = QStringLiteral("Couldn't restore that date. Try again.");
            break;
        }
    }
    for (const SuppressedItem &item : m_items) {
        if (failureMessage.isEmpty() && itemKey(item) == key) {
            auto call = repository->restoreSuppression(item.entityType, item.entityId);
            auto run = restoreEntry(self, &m_items, item, std::move(call));
            rebuild();
            restored = co_await std::move(run);
            failureMessage = QStringLiteral("Couldn't restore that item. Try again.");
            break;
        }
    }
    if (!self)
        co_return;
    rebuild();
    if (!restored && context.isMounted())
        if (ToastController *toasts = context.toastController())
            showErrorToast(*toasts, failureMessage);
}

void MemoriesManageModel::rebuild()
{
    std::vector<KeyedItem> rows;
    // In the other states setItems() gets an empty list, which removes the rows shown before.
    if (m_state == u"data") {
        // A label comes only with entries below it, so restoring the last date also removes
        // "HIDDEN DATES".
        if (!m_dates.empty())
            rows.push_back({QStringLiteral("dates"), {{ValuesRole, row(QStringLiteral("section"), 0, QStringLiteral("HIDDEN DATES"), {})}}});
        for (const HiddenDate &date : m_dates)
            rows.push_back({dateKey(date),
                            {{ValuesRole, row(QStringLiteral("row"), kHideDateIcon,
                                              monthName(int(date.month)) + QLatin1Char(' ') + QString::number(date.day),
                                              QStringLiteral("Hidden every year"))}}});
        if (!m_items.empty())
            rows.push_back({QStringLiteral("items"), {{ValuesRole, row(QStringLiteral("section"), 0, QStringLiteral("HIDDEN MEMORIES"), {})}}});
        for (const SuppressedItem &item : m_items)
            rows.push_back({itemKey(item), {{ValuesRole, row(QStringLiteral("row"), memoryKindIcon(item.entityType), hiddenItemTitle(item),
                                                             hiddenItemKindLabel(item.entityType))}}});
    }
    m_rows->setItems(std::move(rows));
    // Comes after the rows are set and announces both state and nothingHidden, which have no
    // signals of their own.
    emit changed();
}

} // namespace quellory
