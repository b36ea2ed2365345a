#pragma once

// The page of "/statistics": the figures of the chosen range, the level card and the achievements,
// in the loading, error, empty or data state.

#include "core/model/statistics_account.h"
#include "platform/providers/providers.h"
#include "ui/widgets/skeleton_loader.h"

#include <QObject>
#include <QVariantList>

#include <array>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

struct AnalyticsPageData;

// What the page asks of the window.
struct StatisticsScreenSeams {
    // Replaces the current location ("/tasks/today" from the empty page).
    std::function<void(const QString &location)> go;
    // Opens an area's page on top of the statistics page.
    std::function<void(const QString &areaId)> openArea;
    std::function<void(const QString &projectId)> openProject;
    // Opens a location on top of the statistics page.
    std::function<void(const QString &location)> push;
};

class StatisticsScreenModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "data".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString insight READ insight NOTIFY changed)
    // Four chips, week to all: {"text", "label", "selected"}.
    Q_PROPERTY(QVariantList rangeChips READ rangeChips NOTIFY changed)
    // The level card: present only while "Rise" is on and the progress has loaded.
    Q_PROPERTY(bool hasLevel READ hasLevel NOTIFY changed)
    // {"name", "levelLine", "xp", "fraction", "caption", "percent"}.
    Q_PROPERTY(QVariantMap level READ level NOTIFY changed)
    // Tiles: {"value", "label", "tone", "icon", "tooltip"}.
    Q_PROPERTY(QVariantList summaryTiles READ summaryTiles NOTIFY changed)
    Q_PROPERTY(QString summaryLabel READ summaryLabel NOTIFY changed)
    Q_PROPERTY(QVariantList streakTiles READ streakTiles NOTIFY changed)
    Q_PROPERTY(QString streakLabel READ streakLabel NOTIFY changed)
    // The Activity chart: {"buckets": [{"label", "detail", "created", "completed", "showLabel"}],
    // "max", "ticks", "spoken", "empty", "emptyTitle"}.
    Q_PROPERTY(QVariantMap activity READ activity NOTIFY changed)
    // The Areas section: {"rows": [{"id", "name", "color", "completed", "total", "completedText",
    // "caption", "spoken"}], "message"} with the message only when there are no rows.
    Q_PROPERTY(QVariantMap areas READ areas NOTIFY changed)
    // The Goals section: {"empty", "tiles", "rows": [{"id", "title", "yesOrNo", "status", "fraction",
    // "spoken"}], "more"}.
    Q_PROPERTY(QVariantMap goals READ goals NOTIFY changed)
    // The Projects section: {"tiles", "rows": [{"id", "name", "completed", "neglected", "countText",
    // "idleText", "spoken"}], "message"} with the message only when no project is kept.
    Q_PROPERTY(QVariantMap projects READ projects NOTIFY changed)
    // The Rhythm section: {"summary": [{"label", "value"}], "matrix": bool, "shades": 168 levels row
    // by row, "peak", "spoken", "strip": {"empty", "shades": 24 levels, "tooltips": 24 texts}}.
    Q_PROPERTY(QVariantMap rhythm READ rhythm NOTIFY changed)
    // Earned first: {"name", "description", "icon", "earned", "date"}; empty hides the section.
    Q_PROPERTY(QVariantList achievements READ achievements NOTIFY changed)
    Q_PROPERTY(QString achievementsFooter READ achievementsFooter NOTIFY changed)
    // The loading cards' loader, present only while the page has no figures to show.
    Q_PROPERTY(quellory::SkeletonLoader *loadingSkeleton READ loadingSkeleton NOTIFY loadingSkeletonChanged)
    // label() answers the page's fixed texts by key.

public:
    StatisticsScreenModel(ProviderContainer &container, StatisticsScreenSeams seams, QObject *parent = nullptr);
    ~StatisticsScreenModel() override;

    QString state() const { return m_state; }
    static QString title() { return QStringLiteral("Statistics"); }
    QString insight() const { return m_insight; }
    QVariantList rangeChips() const { return m_rangeChips; }
    bool hasLevel() const { return !m_level.isEmpty(); }
    QVariantMap level() const { return m_level; }
    QVariantList summaryTiles() const { return m_summaryTiles; }
    QString summaryLabel() const { return m_summaryLabel; }
    QVariantList streakTiles() const { return m_streakTiles; }
    QString streakLabel() const { return m_streakLabel; }
    QVariantMap activity() const { return m_activity; }
    QVariantMap areas() const { return m_areas; }
    QVariantMap goals() const { return m_goals; }
    QVariantMap projects() const { return m_projects; }
    QVariantMap rhythm() const { return m_rhythm; }
    // The line over the rhythm matrix while a cell is selected: "Sundays at 12 AM: 1 task".
    Q_INVOKABLE QString rhythmDetail(int day, int hour) const;
    QVariantList achievements() const { return m_achievements; }
    QString achievementsFooter() const { return m_achievementsFooter; }
    SkeletonLoader *loadingSkeleton() const { return m_loadingSkeleton.get(); }
    Q_INVOKABLE QString label(const QString &key) const;

    // A chip's click, also on the chosen one: 0 is the week, 3 all five years.
    Q_INVOKABLE void chooseRange(int index);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void goToToday();
    // The header's "Year in Review": the year's summary over the statistics page.
    Q_INVOKABLE void openYearInReview();
    Q_INVOKABLE void openArea(const QString &areaId);
    // A goal row pushes "/goals/<id>"; the row for the rest goes to "/goals".
    Q_INVOKABLE void openGoal(const QString &goalId);
    Q_INVOKABLE void openAllGoals();
    Q_INVOKABLE void openProject(const QString &projectId);
    // "4 more projects" for the rows a collapsed list hides.
    Q_INVOKABLE QString moreProjects(int hidden) const;
    // 4 columns from a width of 500, else 3.
    Q_INVOKABLE int achievementColumns(double width) const;

signals:
    void changed();
    void loadingSkeletonChanged();

private:
    void watchProgress();
    void rebuild();
    void fill(const AnalyticsPageData &data, StatsRange range);
    void fillProgress();
    void fillGoals();
    void showLoadingSkeleton(bool shown);

    ProviderContainer &m_container;
    StatisticsScreenSeams m_seams;
    QString m_state = QStringLiteral("loading");
    QString m_insight;
    QVariantList m_rangeChips;
    QVariantMap m_level;
    QVariantList m_summaryTiles;
    QString m_summaryLabel;
    QVariantList m_streakTiles;
    QString m_streakLabel;
    QVariantMap m_activity;
    QVariantMap m_areas;
    QVariantMap m_goals;
    QVariantMap m_projects;
    QVariantMap m_rhythm;
    std::array<std::array<qint64, 24>, 7> m_rhythmCounts{};
    QVariantList m_shown; // everything above as last announced
    QVariantList m_achievements;
    QString m_achievementsFooter;
    std::vector<std::shared_ptr<void>> m_watches;
    std::shared_ptr<void> m_progressWatch;
    std::unique_ptr<SkeletonLoader> m_loadingSkeleton;
};

} // namespace quellory
