/*
 * Turns a memory into the map that QML shows, and turns a press on a feedback button into a choice
 * that the caller still has to store. chooseFeedback() writes nothing itself: it works out whether
 * the press sets or clears a rating, asks for a reason where one is needed, and returns the
 * result. The caller saves that choice and can pass it on to sendFeedbackUsage(), which reports it
 * through sendMemoryUsage().
 */
#include "features/knowledge/screen/memory_card.h"

#include "core/services/usage/analytics_logger.h"
#include "core/time/date_labels.h"
#include "features/knowledge/linked_item_name.h"
#include "features/knowledge/memory_format.h"
#include "core/items/lookups/item_lookups.h"

namespace quellory {

namespace {

QVariantMap tileValues(ProviderContainer &container, const MemorySourceItem &item)
{
    return {{QStringLiteral("title"), memorySourceTitle(container, item)},
            {QStringLiteral("snippet"), item.snippet.trimmed()},
            {QStringLiteral("date"), formatMonthDayYear(item.occurredAt.toLocal())},
            {QStringLiteral("icon"), memoryKindIcon(item.entityType)}};
}

// An empty word means not rated. It matches neither "positive" nor "negative" in
// memoryCardValues(), so both buttons then get their "Mark this reflection" labels.
QString feedbackWord(const Memory &memory)
{
    if (!memory.feedback)
        return {};
    return memory.feedback->value == MemoryFeedbackValue::positive ? QStringLiteral("positive")
                                                                   : QStringLiteral("negative");
}

// Stands in for a missing menu and gives the same result as dismissing one, so "not helpful"
// without a menu leaves the rating as it was.
QCoro::Task<std::optional<QString>> noReason()
{
    co_return std::nullopt;
}

} // namespace

QVariantMap memoryCardValues(ProviderContainer &container, const Memory &memory, bool last)
{
    QVariantList more;
    // Keep the order of memory.more: MemorySheetModel::openSource() counts by position, with index
    // 1 for the first of these tiles.
    for (const auto &item : memory.more)
        more.append(tileValues(container, *item));
    const QString feedback = feedbackWord(memory);
    return {
        {QStringLiteral("kind"), QStringLiteral("memory")},
        {QStringLiteral("tier"), memoryTierLabel(memory)},
        {QStringLiteral("titleSpoken"),
         memoryTierSpoken(memory) + QStringLiteral(", ") + memoryDateLabel(memory.localDate)},
        {QStringLiteral("date"), memoryDateLabel(memory.localDate)},
        {QStringLiteral("headline"), memory.headline},
        {QStringLiteral("body"), memory.body},
        {QStringLiteral("headlineSpoken"), memoryHeadlineSpoken(memory)},
        {QStringLiteral("hero"), tileValues(container, memory.hero)},
        {QStringLiteral("more"), more},
        {QStringLiteral("moreLabel"),
         QStringLiteral("More from this day (") + QString::number(memory.more.size()) + QLatin1Char(')')},
        {QStringLiteral("feedback"), feedback},
        {QStringLiteral("helpfulLabel"), feedback == u"positive"
                                             ? QStringLiteral("Helpful, click to remove this rating")
                                             : QStringLiteral("Mark this reflection as helpful")},
        {QStringLiteral("notHelpfulLabel"), feedback == u"negative"
                                                ? QStringLiteral("Not helpful, click to remove this rating")
                                                : QStringLiteral("Mark this reflection as not helpful")},
        {QStringLiteral("last"), last},
    };
}

// The parameters are taken by value because the coroutine goes on after the menu's wait, when the
// caller's own objects may have changed or gone.
QCoro::Task<std::optional<FeedbackChoice>> chooseFeedback(std::optional<MemoryFeedback> current, bool helpful,
                                                          QRectF anchor, TitledMenu showMenu)
{
    FeedbackChoice choice;
    choice.value = helpful ? MemoryFeedbackValue::positive : MemoryFeedbackValue::negative;
    // Rated positive and "helpful" pressed: clearing. Rated positive and "not helpful" pressed:
    // not clearing, so the menu opens and the choice replaces the old rating.
    choice.clearing = current && current->value == choice.value;
    // Only a new "not helpful" goes on to the menu; taking a rating back needs no reason.
    if (choice.clearing || helpful)
        co_return choice;
    QList<ChoiceMenuItem> reasons;
    for (const auto &[word, text] :
         {std::pair{"too_repetitive", "Too repetitive"}, std::pair{"not_meaningful", "Not meaningful to me"},
          std::pair{"dont_show_topic", "Don't show this topic"}}) {
        ChoiceMenuItem row;
        row.value = QString::fromLatin1(word);
        row.label = QString::fromUtf8(text);
        reasons.append(row);
    }
    const auto chosen = co_await (
        showMenu ? showMenu(anchor, reasons, QStringLiteral("What wasn't right about this reflection?"))
                 : noReason());
    if (!chosen)
        co_return std::nullopt;
    // The row values above are the JSON words of MemoryFeedbackReason, so a new row needs a word
    // that the enum knows.
    choice.reason = enumFromJsonWord<MemoryFeedbackReason>(*chosen);
    co_return choice;
}

void sendMemoryUsage(ProviderContainer &container, const QString &feature, Json extra)
{
    if (const auto logger = container.read(analyticsLoggerProvider))
        trackFeatureUsed(*logger, feature, std::move(extra));
}

void sendFeedbackUsage(ProviderContainer &container, const FeedbackChoice &choice)
{
    Json extra = Json::object();
    // choice.value is filled in when clearing too, so it has to be left out here. A cleared rating
    // sends an empty object, "helpful" sends {"value": "positive"}, and "not helpful" adds the
    // reason.
    if (!choice.clearing) {
        extra["value"] = choice.value == MemoryFeedbackValue::positive ? "positive" : "negative";
        if (choice.reason)
            extra["reason"] = enumJsonWord(*choice.reason).toStdString();
    }
    sendMemoryUsage(container,
                    choice.clearing ? QStringLiteral("memory_feedback_cleared")
                                    : QStringLiteral("memory_feedback_given"),
                    std::move(extra));
}

} // namespace quellory
