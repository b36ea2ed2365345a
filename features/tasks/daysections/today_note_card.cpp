/*
 * Feeds the card for today's note from four providers: the note source, the journal streak,
 * whether a reminder is offered and what its buttons do. A change in one of them runs rebuild,
 * which copies all four into members and then emits changed once; the getters read those members,
 * not the container. A slow timer covers text that ages while no provider changes. The offer
 * methods do nothing while no actions are bound.
 */
#include "features/tasks/public/today_note_card.h"

#include "core/time/date_labels.h"
#include "features/editor/public/plain_text.h"
#include "features/tasks/public/task_count_providers.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/provider_container.h"
#include "platform/providers/seams.h"
#include "ui/widgets/skeleton_loader.h"

#include <chrono>

namespace quellory {

const Provider<TodayNoteSource> todayNoteSourceProvider(QStringLiteral("todayNoteSourceProvider"),
                                                        [](Ref &) { return TodayNoteSource(); });
const SeamRegistration todayNoteSourceSeam(todayNoteSourceProvider, "s19");

const Provider<bool>
    dailyNoteReminderOfferVisibleProvider(QStringLiteral("dailyNoteReminderOfferVisibleProvider"),
                                          [](Ref &) { return false; });
const SeamRegistration reminderOfferVisibleSeam(dailyNoteReminderOfferVisibleProvider, "s19");

const Provider<ReminderOfferActions>
    reminderOfferActionsProvider(QStringLiteral("reminderOfferActionsProvider"),
                                 [](Ref &) { return ReminderOfferActions(); });
const SeamRegistration reminderOfferActionsSeam(reminderOfferActionsProvider, "s19");

namespace {
constexpr auto kAgeTick = std::chrono::seconds(30);

QString streakLine(int streak)
{
    // One day is not a streak yet: 1 gives an empty text, 2 gives "2 days in a row".
    return streak >= 2 ? QString::number(streak) + QStringLiteral(" days in a row") : QString();
}
} // namespace

bool todayNoteHasText(const std::optional<Note> &note)
{
    // Content of only blanks counts as no text.
    return note && note->content && !note->content->toString().trimmed().isEmpty();
}

QString todayNoteSubtitle(const std::optional<Note> &note, int streak)
{
    // A streak hides the age: with 3 the line reads "3 days in a row" even when the note was just
    // edited.
    if (streak >= 2)
        return streakLine(streak);
    if (todayNoteHasText(note))
        return QStringLiteral("Last edited ") + relativeTimeShort(note->updatedAt);
    return QString();
}

TodayNoteCardModel::TodayNoteCardModel(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container)
{
    // On a disposed container the model stays at its defaults, with no subscriptions and no timer.
    if (m_container.isDisposed())
        return;
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(todayNoteSourceProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(journalStreakProvider, changedAny)));
    m_watches.push_back(
        holdSubscription(m_container.listen(dailyNoteReminderOfferVisibleProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(reminderOfferActionsProvider, changedAny)));
    m_ageTick = m_container.scheduler().periodic(kAgeTick, [this] {
        // These match the conditions under which todayNoteSubtitle shows the age; with a streak of
        // 2 or more the text does not depend on the time.
        if (hasText() && m_streak < 2)
            emit changed();
    });
    rebuild();
}

TodayNoteCardModel::~TodayNoteCardModel()
{
    // Ends the subscriptions while the members that rebuild writes to still exist.
    m_watches.clear();
}

bool TodayNoteCardModel::placeholder() const
{
    return m_source.phase == TodayNoteSource::Phase::loading ||
           m_source.phase == TodayNoteSource::Phase::failed;
}

QObject *TodayNoteCardModel::loader() const
{
    return m_loader.get();
}

void TodayNoteCardModel::rebuild()
{
    m_source = m_container.read(todayNoteSourceProvider);
    // One loader lasts for a whole loading phase: another rebuild during loading keeps it, and
    // leaving the phase destroys it.
    if (m_source.phase != TodayNoteSource::Phase::loading)
        m_loader.reset();
    else if (!m_loader)
        m_loader = std::make_unique<SkeletonLoader>(m_container.scheduler(), QStringLiteral("daily note"),
                                                    false, this);
    m_streak = m_container.read(journalStreakProvider);
    m_offerVisible = m_container.read(dailyNoteReminderOfferVisibleProvider);
    m_actions = m_container.read(reminderOfferActionsProvider);
    emit changed();
}

bool TodayNoteCardModel::shown() const
{
    using Phase = TodayNoteSource::Phase;
    // A failed source hides the card, although placeholder() is true for it too; a note phase
    // without a note hides it as well.
    return m_source.phase == Phase::loading || (m_source.phase == Phase::note && m_source.note);
}

QString TodayNoteCardModel::preview() const
{
    return hasText() ? notePreviewText(*m_source.note) : QString();
}

QString TodayNoteCardModel::emptyText() const
{
    return m_compact ? QStringLiteral("Start writing") : QStringLiteral("Start today's note");
}

QString TodayNoteCardModel::streakText() const
{
    return streakLine(m_streak);
}

void TodayNoteCardModel::setCompact(bool compact)
{
    if (std::exchange(m_compact, compact) != compact)
        emit changed();
}

QString TodayNoteCardModel::offerText() const
{
    if (!m_actions)
        return QString();
    return QStringLiteral("Get a reminder at ") + m_actions.timeText() +
           QStringLiteral(". You can change the time in Settings.");
}

void TodayNoteCardModel::acceptOffer()
{
    // Passes the same time text that offerText shows.
    if (m_actions)
        m_actions.accept(m_actions.timeText());
}

void TodayNoteCardModel::declineOffer()
{
    if (m_actions)
        m_actions.decline();
}

void TodayNoteCardModel::offerDisplayed()
{
    if (m_actions)
        m_actions.shown();
}

} // namespace quellory
