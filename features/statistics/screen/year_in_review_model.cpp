/*
 * Builds the yearly summary page from one watched provider. Choosing a year swaps the
 * subscription, and both that swap and the subscription's callback end in rebuild(), which reads
 * the provider afresh, sets state and cards together and announces them with one signal. The year
 * menu runs as a coroutine that hands its answer to chooseYear(), so it passes the same check as a
 * direct call. Navigation and the menu go through the seams, and an unset seam makes its action do
 * nothing.
 */
#include "features/statistics/screen/year_in_review_model.h"

#include "core/types/count_format.h"
#include "features/statistics/data/statistics_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "ui/surfaces/surfaces.h"

#include <QHash>

namespace quellory {

namespace {

// The label and tone are read as Latin-1, so a literal with other characters would come out
// garbled. Without a tone the map still holds the key, with an empty string.
QVariantMap tile(qint64 value, const char *label, int icon, const char *tone = "")
{
    return {{QStringLiteral("value"), QString::number(value)},
            {QStringLiteral("label"), QString::fromLatin1(label)},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("tone"), QString::fromLatin1(tone)}};
}

// A missing value adds no row at all, so the list closes up and can end up empty.
void addHighlight(QVariantList &rows, const std::optional<QString> &value, const char *label, int icon)
{
    if (!value)
        return;
    rows.append(QVariantMap{{QStringLiteral("icon"), icon},
                            {QStringLiteral("label"), QString::fromLatin1(label)},
                            {QStringLiteral("value"), *value}});
}

} // namespace

// 2025 gives 2025, 2024, 2023, 2022, 2021. chooseYear() accepts a year only from this list, so
// changing it changes both the menu and what can be shown.
std::vector<int> yearReviewYears(int current)
{
    return {current, current - 1, current - 2, current - 3, current - 4};
}

int yearStatColumns(double width)
{
    return width >= 560 ? 3 : 2;
}

YearReviewCards yearReviewCards(const YearlySummaryData &summary)
{
    YearReviewCards cards;
    // 12 completed of 40 created gives "12" and "of 40 created".
    cards.hero = {
        {QStringLiteral("completed"), QString::number(summary.totalTasksCompleted)},
        {QStringLiteral("createdLine"),
         QStringLiteral("of ") + QString::number(summary.totalTasksCreated) + QStringLiteral(" created")}};
    cards.tiles = {tile(summary.totalTasksCreated, "tasks created", 0xE05B),
                   tile(summary.totalNotesCreated, "notes created", 0xE44A),
                   tile(summary.longestCompletionStreak, "best streak", 0xE392, "positive"),
                   tile(summary.totalActiveDays, "active days", 0xE122),
                   tile(summary.totalAiInteractions, "AI chats", 0xE5C5)};
    addHighlight(cards.highlights, summary.bestMonth, "Best month", 0xF06BB);
    addHighlight(cards.highlights, summary.bestDay, "Standout day", 0xE122);
    addHighlight(cards.highlights, summary.mostProductiveHour, "Busiest hour", 0xE03A);
    addHighlight(cards.highlights, summary.mostProductiveDay, "Busiest day of the week", 0xE66A);
    // The rank is the position in the received order, starting at 1; nothing is sorted here, and
    // equal counts still get different ranks.
    int rank = 0;
    for (const auto &project : summary.topProjects) {
        ++rank;
        const QString spoken = QStringLiteral("Number ") + QString::number(rank) + QStringLiteral(", ") +
                               project->projectName + QStringLiteral(", ") +
                               formatCountNoun(project->tasksCompleted, u"task") +
                               QStringLiteral(" completed");
        cards.topProjects.append(
            QVariantMap{{QStringLiteral("rank"), rank},
                        {QStringLiteral("id"), project->projectId},
                        {QStringLiteral("name"), project->projectName},
                        {QStringLiteral("count"), QString::number(project->tasksCompleted)},
                        {QStringLiteral("spoken"), spoken}});
    }
    return cards;
}

YearInReviewScreenModel::YearInReviewScreenModel(ProviderContainer &container, YearInReviewSeams seams,
                                                 QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams))
{
    // The year is taken in local time from the scheduler's clock and read once, so the years on
    // offer stay fixed for as long as this model lives.
    m_currentYear = DateTime::now(m_container.scheduler().clock()).toLocal().year();
    m_year = m_currentYear;
    watchYear();
}

YearInReviewScreenModel::~YearInReviewScreenModel()
{
    // Released while the object is still whole, because the subscription's callback calls
    // rebuild() on it.
    m_loadingSkeleton.reset();
    m_watch.reset();
}

QString YearInReviewScreenModel::title() const
{
    return QStringLiteral("Your ") + QString::number(m_year) + QStringLiteral(" in Quellory");
}

QString YearInReviewScreenModel::emptyTitle() const
{
    return QStringLiteral("No data for ") + QString::number(m_year) + QStringLiteral(" yet");
}

QString YearInReviewScreenModel::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("loading"), QStringLiteral("your statistics")},
        {QStringLiteral("errorTitle"), QStringLiteral("Your summary did not load.")},
        {QStringLiteral("errorMessage"), QStringLiteral("Check your connection and try again.")},
        {QStringLiteral("retry"), QStringLiteral("Try again")},
        {QStringLiteral("emptyMessage"),
         QStringLiteral("Complete some tasks this year and your summary appears here.")},
        {QStringLiteral("chooseYear"), QStringLiteral("Choose year")},
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("tasksCompleted"), QStringLiteral("tasks completed")},
        {QStringLiteral("highlights"), QStringLiteral("Highlights")},
        {QStringLiteral("topProjects"), QStringLiteral("Top projects")},
        {QStringLiteral("projectHint"), QStringLiteral("Opens the project")},
    };
    // An unknown key gives an empty string.
    return labels.value(key);
}

// Each year has its own summary; the one left is released with its subscription.
void YearInReviewScreenModel::watchYear()
{
    // The old subscription goes first, so the two years are never held at once. The explicit
    // rebuild() then shows what the new year's provider holds now, without waiting for a change.
    m_watch.reset();
    m_watch = holdSubscription(m_container.listen(yearlySummaryProvider(std::optional<int>(m_year)),
                                                  [this](const auto &, const auto &) { rebuild(); }));
    rebuild();
}

void YearInReviewScreenModel::rebuild()
{
    const AsyncValue<std::optional<YearlySummaryData>> summary =
        m_container.read(yearlySummaryProvider(std::optional<int>(m_year)));
    // Cleared before the state is chosen, so no figures of an earlier year or load remain outside
    // the data state.
    m_cards = {};
    // The order matters: an error that is being reloaded counts as loading, and so does an old
    // value during a reload. Only a settled result without a summary inside it is "empty".
    if (summary.hasError() && !summary.isLoading())
        m_state = QStringLiteral("error");
    else if (!summary.hasValue() || summary.isLoading())
        m_state = QStringLiteral("loading");
    else if (!summary.value())
        m_state = QStringLiteral("empty");
    else {
        m_state = QStringLiteral("data");
        m_cards = yearReviewCards(*summary.value());
    }
    // Follows the state just set, so the skeleton is in step with it before changed() reaches the
    // page.
    showLoadingSkeleton(m_state == u"loading");
    emit changed();
}

void YearInReviewScreenModel::showLoadingSkeleton(bool shown)
{
    showSkeletonLoader(this, m_loadingSkeleton, shown, m_container.scheduler(),
                       label(QStringLiteral("loading")), [this] { emit loadingSkeletonChanged(); });
}

void YearInReviewScreenModel::chooseYear(int year)
{
    const std::vector<int> years = yearReviewYears(m_currentYear);
    // The year already shown is skipped, which avoids dropping and renewing its subscription for
    // nothing.
    if (year == m_year || std::find(years.begin(), years.end(), year) == years.end())
        return;
    m_year = year;
    watchYear();
}

void YearInReviewScreenModel::openYearMenu(double x, double y, double width, double height)
{
    detach(runYearMenu(QPointer(this), QRectF(x, y, width, height)), QStringLiteral("YearInReview.yearMenu"));
}

// Static, with a guarded pointer in place of `this`, because the model can be destroyed while the
// menu is open. The pointer has to be checked again after the wait.
QCoro::Task<> YearInReviewScreenModel::runYearMenu(QPointer<YearInReviewScreenModel> self, QRectF anchor)
{
    if (!self || !self->m_seams.chooseFromMenu)
        co_return;
    QList<ChoiceMenuItem> items;
    for (int year : yearReviewYears(self->m_currentYear))
        items.append(ChoiceMenuItem{QString::number(year), QString::number(year), {}});
    const std::optional<QString> choice = co_await self->m_seams.chooseFromMenu(anchor, items);
    if (!self || !choice)
        co_return;
    // Text that is not a number becomes 0, which chooseYear() ignores as it is not on offer.
    self->chooseYear(choice->toInt());
}

void YearInReviewScreenModel::retry()
{
    // The subscription stays in place, so the new load reaches the page through rebuild().
    m_container.invalidate(yearlySummaryProvider(std::optional<int>(m_year)));
}

void YearInReviewScreenModel::back()
{
    if (m_seams.back)
        m_seams.back();
}

void YearInReviewScreenModel::openProject(const QString &projectId)
{
    if (m_seams.openProject)
        m_seams.openProject(projectId);
}

} // namespace quellory
