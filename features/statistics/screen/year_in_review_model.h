#pragma once

// The page of "/analytics/yearly": the service's summary of one calendar year, the year chosen
// among the last five, in the loading, error, empty or data state.

#include "core/model/statistics_account.h"
#include "platform/providers/providers.h"
#include "ui/widgets/skeleton_loader.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

struct ChoiceMenuItem;

// What the page asks of the window.
struct YearInReviewSeams {
    // Back to the statistics page.
    std::function<void()> back;
    // Opens a project's page on top of the page, so back returns here.
    std::function<void(const QString &projectId)> openProject;
    // The year menu, anchored on its button: the chosen value, none when dismissed.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> items)>
        chooseFromMenu;
};

// The years the menu offers: `current` and the four before it, newest first.
std::vector<int> yearReviewYears(int current);
// The stat grid's columns: 3 from a width of 560, else 2.
int yearStatColumns(double width);

// The cards of one summary, as the page shows them.
struct YearReviewCards {
    // {"completed", "createdLine"}
    QVariantMap hero;
    // {"value", "label", "icon", "tone"}
    QVariantList tiles;
    // {"icon", "label", "value"}, only those the service sent
    QVariantList highlights;
    // {"rank", "id", "name", "count", "spoken"}, in the order received
    QVariantList topProjects;
};
YearReviewCards yearReviewCards(const YearlySummaryData &summary);

class YearInReviewScreenModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "data".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(int year READ year NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QVariantMap hero READ hero NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QVariantList highlights READ highlights NOTIFY changed)
    Q_PROPERTY(QVariantList topProjects READ topProjects NOTIFY changed)
    // The loading cards' loader, present only while the chosen year has no summary to show.
    Q_PROPERTY(quellory::SkeletonLoader *loadingSkeleton READ loadingSkeleton NOTIFY loadingSkeletonChanged)

public:
    YearInReviewScreenModel(ProviderContainer &container, YearInReviewSeams seams, QObject *parent = nullptr);
    ~YearInReviewScreenModel() override;

    QString state() const { return m_state; }
    int year() const { return m_year; }
    QString title() const;
    QString emptyTitle() const;
    QVariantMap hero() const { return m_cards.hero; }
    QVariantList tiles() const { return m_cards.tiles; }
    QVariantList highlights() const { return m_cards.highlights; }
    QVariantList topProjects() const { return m_cards.topProjects; }
    SkeletonLoader *loadingSkeleton() const { return m_loadingSkeleton.get(); }
    // The page's fixed texts by key.
    Q_INVOKABLE QString label(const QString &key) const;
    Q_INVOKABLE int columns(double width) const { return yearStatColumns(width); }

    // Shows another year's summary.
    Q_INVOKABLE void chooseYear(int year);
    // The year menu, anchored on the button's rectangle in window coordinates.
    Q_INVOKABLE void openYearMenu(double x, double y, double width, double height);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void back();
    Q_INVOKABLE void openProject(const QString &projectId);

signals:
    void changed();
    void loadingSkeletonChanged();

private:
    static QCoro::Task<> runYearMenu(QPointer<YearInReviewScreenModel> self, QRectF anchor);
    void watchYear();
    void rebuild();
    void showLoadingSkeleton(bool shown);

    ProviderContainer &m_container;
    YearInReviewSeams m_seams;
    int m_currentYear = 0;
    int m_year = 0;
    QString m_state = QStringLiteral("loading");
    YearReviewCards m_cards;
    std::shared_ptr<void> m_watch;
    std::unique_ptr<SkeletonLoader> m_loadingSkeleton;
};

} // namespace quellory
