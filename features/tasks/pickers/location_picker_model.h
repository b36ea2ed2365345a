#pragma once

// The "Location" picker: where an item lives (the Inbox, an area, a project or a sub-project),
// chosen from a searchable list. For an item not yet in a project it asks the service which
// projects suit it and lists them in that order with the suggestion marked, but only when the
// ranking arrives within 300 ms and before the user has touched the picker: a list that jumps under
// the pointer is worse than no ordering.

#include "core/model/selections.h"
#include "features/tasks/pickers/picker_list_model.h"
#include "features/tasks/public/picker_rows.h"
#include "platform/providers/providers.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class LocationPickerModel : public quellory::PickerListModel {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString status READ status NOTIFY changed)

public:
    // The similar-items text makes its row this much taller (two 11 px lines at 1.45, plus 8).
    static constexpr double kHintExtraHeight = 11 * 1.45 * 2 + 8;

    // Pick one: choosing a row reports it (chosen) for the opener to close with.
    LocationPickerModel(ProviderContainer &container, TaskLocation current,
                        std::optional<ProjectRankingRequest> ranking, QObject *parent = nullptr);
    // Pick many (a saved filter's places): choosing a row ticks or unticks it and reports the whole
    // new selection; no Inbox row, no ranking.
    LocationPickerModel(ProviderContainer &container, AreaProjectSelection selection,
                        std::function<void(AreaProjectSelection)> onChange, QObject *parent = nullptr);
    ~LocationPickerModel() override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString status() const;
    QVariantList rows() const override;
    double scrollTarget(int index, double viewportHeight, double maxExtent) const override;

    // A key pressed in the search field, a pointer pressed, a wheel or trackpad gesture, the list
    // scrolled, a row's accessibility action: the ranking wait ends.
    Q_INVOKABLE void userInteracted();

    const std::vector<LocationPickerRow> &currentRows() const { return m_rows; }

signals:
    // The chosen row's target; empty texts for the Inbox.
    void chosen(const QString &areaId, const QString &projectId);

protected:
    int rowCount() const override { return int(m_rows.size()); }
    void chooseRow(int index) override;

private:
    void watchAreas();
    void rebuild();
    bool marked(const LocationPickerRow &row) const;
    bool hintShown(const LocationPickerRow &row) const;

    ProviderContainer &m_container;
    TaskLocation m_current;
    std::optional<AreaProjectSelection> m_selection; // set in the pick-many mode
    std::function<void(AreaProjectSelection)> m_onChange;
    QString m_query;
    bool m_loading = true;
    bool m_failed = false;
    AreaWithProjectsList m_areas;
    std::vector<LocationPickerRow> m_rows;
    bool m_hadRows = false;
    std::unique_ptr<ProjectRankingWait> m_wait;
    std::shared_ptr<void> m_subscription;
};

} // namespace quellory
