#pragma once

// The page of one date ("/dates/<date>"): everything created on that date, grouped by kind, with the
// date's tasks selectable for the bulk actions.

#include "core/model/tasks_notes.h"
#include "platform/providers/providers.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class ErrorStateViewModel;
class MultiSelectScaffold;
class SkeletonLoader;

// The date's items as the service lists them; fetched while the page watches it.
extern const FutureProviderFamily<DateEntitiesResponse, QString> dateEntitiesProvider;

// "March 5, 2026" and "Thursday" for an ISO date; any other text as its own title with no subtitle.
struct DatePageHeading {
    QString title;
    QString subtitle;
};
DatePageHeading datePageHeading(const QString &dateText);

// "task" 0, "task_completed" 1, "note" 2, "person" 3, "organization" 4, "project" 5, "area" 6, other 99.
int dateKindRank(const QString &kind);
// "Tasks created", "Tasks completed", the plural of the other known kinds, else the word itself.
QString dateKindLabel(const QString &kind);
// A glyph of the icon font; the note's is mirrored in right-to-left text.
struct DateKindGlyph {
    char32_t codePoint = 0;
    bool mirrored = false;
};
DateKindGlyph dateKindGlyph(const QString &kind);

struct DateEntityGroup {
    QString kind;
    std::vector<DateEntity> items;
};
// One group per kind in rank order (unknown kinds in the order they first appear), items in list order.
std::vector<DateEntityGroup> groupDateEntities(const RecordList<DateEntity> &entities);
// The identifiers of the "task" items in list order: the order selection follows.
QStringList dateTaskIds(const RecordList<DateEntity> &entities);

struct DatePageSeams {
    // Opens the item's page by kind and identifier.
    std::function<void(const QString &kind, const QString &id)> openEntity;
    // Back to the previous page, or Today when there is none.
    std::function<void()> back;
};

class DatePageModel final : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/tasks/public/multi_select.h")
    Q_MOC_INCLUDE("ui/errors/error_state_view_model.h")
    Q_MOC_INCLUDE("ui/widgets/skeleton_loader.h")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    // The heading's calendar icon: orange.
    Q_PROPERTY(QColor iconColor READ iconColor CONSTANT)
    // "loading", "failed", "empty" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // The failure with its retry, while the state is "failed".
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)
    // Each {"kind", "label", "glyph", "mirrored", "count", "items"}; each item {"kind", "entityId",
    // "title", "time", "selectable"}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(quellory::MultiSelectScaffold *selection READ selection CONSTANT)
    // The placeholder rows while the date loads, labelled "this day".
    Q_PROPERTY(quellory::SkeletonLoader *loading READ loading CONSTANT)

public:
    DatePageModel(ProviderContainer &container, QString dateText, DatePageSeams seams, QObject *parent = nullptr);
    ~DatePageModel() override;

    QString title() const { return m_heading.title; }
    QString subtitle() const { return m_heading.subtitle; }
    QColor iconColor() const;
    QString state() const;
    ErrorStateViewModel *errorState() const { return m_errorState; }
    QVariantList groups() const;
    MultiSelectScaffold *selection() const { return m_selection; }
    SkeletonLoader *loading() const { return m_loading; }
    QString dateText() const { return m_dateText; }

    // A click on a row: a task takes part in the selection while it is on (`modifiers` are
    // Qt::KeyboardModifiers), else the item opens.
    Q_INVOKABLE void activate(const QString &kind, const QString &entityId, int modifiers);
    // A long press on a task row starts the selection with it.
    Q_INVOKABLE void longPress(const QString &kind, const QString &entityId);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void back();

signals:
    void changed();

private:
    void refresh();
    AsyncValue<DateEntitiesResponse> current() const;

    ProviderContainer &m_container;
    QString m_dateText;
    DatePageHeading m_heading;
    DatePageSeams m_seams;
    MultiSelectScaffold *m_selection = nullptr;
    ErrorStateViewModel *m_errorState = nullptr;
    SkeletonLoader *m_loading = nullptr;
    std::shared_ptr<void> m_watch;
};

} // namespace quellory
