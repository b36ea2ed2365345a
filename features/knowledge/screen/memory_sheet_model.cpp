/*
 * Follows today's memory for the sheet and carries out what the user does with it: hiding it or
 * its date, rating it, opening a source or going on to the past memories. rebuild() copies the
 * provider's value into m_memory, and the actions go to the provider's notifier, whose changes
 * come back through the same subscription. Flows that wait for a menu, a prompt or a write keep
 * what they need in locals, because the sheet can close in the meantime. Leaving for another page
 * emits finished() first and navigates after it.
 */
#include "features/knowledge/screen/memory_sheet_model.h"

#include "features/knowledge/memory_format.h"
#include "features/tasks/public/today_memory.h"
#include "platform/async/detach.h"
#include "ui/toast/toast_controller.h"

#include <chrono>

namespace quellory {

namespace {

constexpr auto kToastDuration = std::chrono::seconds(4);

// Used when there is no menu seam; it counts as a dismissed menu.
QCoro::Task<std::optional<QString>> noChoice()
{
    co_return std::nullopt;
}

// Without a confirm seam the answer is no, so a date can't be hidden unasked.
QCoro::Task<bool> notConfirmed()
{
    co_return false;
}

} // namespace

MemorySheetModel::MemorySheetModel(ProviderContainer &container, MemorySheetSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)), m_names(container, [this] { rebuild(); })
{
    using Subscription = ProviderSubscription<AsyncValue<std::optional<Memory>>>;
    // The callback captures `this`, so the subscription is held in a member and not kept anywhere
    // that could outlive the model.
    m_watch = std::make_shared<Subscription>(
        m_container.listen(todayMemoryProvider, [this](const auto &, const auto &) { rebuild(); }));
    // Takes over the value the provider has already; the subscription is there for later changes.
    rebuild();
}

MemorySheetModel::~MemorySheetModel() = default;

void MemorySheetModel::rebuild()
{
    const auto state = m_container.read(todayMemoryProvider);
    // No value yet, a failed load and a day without a memory all end as nullopt, for which
    // memory() returns an empty map.
    m_memory = state.hasValue() ? state.value() : std::nullopt;
    // Follows the items of the current memory, so that a renamed item leads to another rebuild();
    // without a memory the list is empty.
    m_names.follow(m_memory ? linkedItemKeysOf(*m_memory) : std::vector<LinkedItemKey>());
    emit changed();
}

QVariantMap MemorySheetModel::memory() const
{
    return m_memory ? memoryCardValues(m_container, *m_memory) : QVariantMap();
}

void MemorySheetModel::openMenu(double x, double y, double width, double height)
{
    // runMenu() dereferences m_memory without a check, so it must be called only while there is a
    // memory.
    if (m_memory)
        detach(runMenu(QRectF(x, y, width, height)), QStringLiteral("MemoryMoreMenu"));
}

QCoro::Task<> MemorySheetModel::runMenu(QRectF anchor)
{
    const QPointer<MemorySheetModel> self(this);
    // A copy, because rebuild() can replace m_memory while the menu is open. The day named in the
    // prompt and the toast stays that of the memory the menu was opened on.
    const Memory memory = *m_memory;
    QList<ChoiceMenuItem> entries;
    for (const auto &[value, label] :
         {std::pair{"hide", "Hide this"}, std::pair{"hideDate", "Hide this date"}}) {
        ChoiceMenuItem entry;
        entry.value = QString::fromLatin1(value);
        entry.label = QString::fromLatin1(label);
        entries.append(entry);
    }
    const auto chosen =
        co_await (m_seams.showMenu ? m_seams.showMenu(anchor, entries, QString()) : noChoice());
    if (!chosen || !self)
        co_return;
    // Detached, so this flow ends without waiting for the write and shows no toast of its own.
    if (*chosen == u"hide")
        detach(m_container.notifier(todayMemoryProvider).hideMemory(),
               QStringLiteral("LookingBack.hideMemory"));
    else if (*chosen == u"hideDate")
        co_await hideThisDate(memory);
}

QCoro::Task<> MemorySheetModel::hideThisDate(Memory memory)
{
    const QPointer<MemorySheetModel> self(this);
    // Copied to a local because the toast below is shown even if the sheet closed during the
    // write, when members can no longer be read.
    ProviderContainer *container = &m_container;
    const QString day = memoryDayLabel(memory.localDate);
    const bool confirmed = co_await (
        m_seams.confirm ? m_seams.confirm(QStringLiteral("Hide this date?"),
                                          QStringLiteral("You won't see Looking Back around ") + day +
                                              QStringLiteral(" again, any year. You can undo this anytime in "
                                                             "Settings → Looking Back."),
                                          QStringLiteral("Hide date"))
                        : notConfirmed());
    if (!confirmed || !self)
        co_return;
    const bool hidden = co_await container->notifier(todayMemoryProvider).hideThisDate();
    ToastController &toasts = container->notifier(toastControllerProvider);
    if (hidden) {
        Toast toast;
        toast.message = QStringLiteral("You won't see Looking Back around ") + day +
                        QStringLiteral(" again. Undo it in Settings.");
        toast.duration = kToastDuration;
        toasts.present(std::move(toast));
    } else
        showErrorToast(toasts, QStringLiteral("Couldn't hide that date. Try again."), std::nullopt,
                       kToastDuration);
}

void MemorySheetModel::openSource(int index)
{
    // With two other sources, 0 is the hero, 1 and 2 are more[0] and more[1], and 3 is ignored.
    if (!m_memory || index < 0 || index > m_memory->more.size())
        return;
    const MemorySourceItem &item = index == 0 ? m_memory->hero : *m_memory->more[index - 1];
    sendMemoryUsage(m_container, QStringLiteral("memory_source_opened"),
                    Json{{"entity_type", item.entityType.toStdString()},
                         {"tier", enumJsonWord(m_memory->tier).toStdString()}});
    // `item` refers into m_memory, so both strings are copied before close() runs whatever is
    // connected to finished().
    const QString kind = item.entityType;
    const QString id = item.entityId;
    close();
    if (m_seams.openItem)
        m_seams.openItem(kind, id);
}

void MemorySheetModel::pressHelpful()
{
    // An empty rectangle will do, as "helpful" opens no menu.
    detach(rate(true, QRectF()), QStringLiteral("ReflectionFeedbackButtons"));
}

void MemorySheetModel::pressNotHelpful(double x, double y, double width, double height)
{
    detach(rate(false, QRectF(x, y, width, height)), QStringLiteral("ReflectionFeedbackButtons"));
}

QCoro::Task<> MemorySheetModel::rate(bool helpful, QRectF anchor)
{
    if (!m_memory)
        co_return;
    const QPointer<MemorySheetModel> self(this);
    ProviderContainer *container = &m_container;
    const std::optional<FeedbackChoice> choice =
        co_await chooseFeedback(m_memory->feedback, helpful, anchor, m_seams.showMenu);
    // Ends here when the reason menu was dismissed, leaving the rating unchanged and sending no
    // usage event.
    if (!choice || !self)
        co_return;
    TodayMemoryNotifier &today = container->notifier(todayMemoryProvider);
    if (choice->clearing)
        co_await today.clearFeedback();
    else
        co_await today.setFeedback(choice->value, choice->reason);
    // Sent after the write, so a write that throws is not reported as feedback given or cleared.
    // It uses locals only, since the sheet may be gone by now.
    sendFeedbackUsage(*container, *choice);
}

void MemorySheetModel::viewPastMoments()
{
    close();
    if (m_seams.push)
        m_seams.push(QStringLiteral("/memories"));
}

void MemorySheetModel::close()
{
    // Only announces the end; whoever listens to finished() has to take the sheet away.
    emit finished();
}

} // namespace quellory
