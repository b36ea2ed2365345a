/*
 * Lists areas and their projects as picker rows in one of two modes: choosing a single place for
 * an item, or toggling several areas and projects for a filter. Whether m_selection is set tells
 * the modes apart and steers the data source, the row builder, the marking and the effect of a
 * choice. Area data, the project ranking and the query each lead to rebuild(), which makes the
 * rows anew and emits changed(). Marks and hint texts are worked out from those rows when rows()
 * is called.
 */
#include "features/tasks/pickers/location_picker_model.h"

#include "core/items/lookups/item_lookups.h"
#include "features/tasks/pickers/trigger_popup_model.h"

#include <QVariantMap>

namespace quellory {

LocationPickerModel::LocationPickerModel(ProviderContainer &container, TaskLocation current,
                                         std::optional<ProjectRankingRequest> ranking, QObject *parent)
    : PickerListModel(parent), m_container(container), m_current(std::move(current))
{
    m_wait = std::make_unique<ProjectRankingWait>(m_container, std::move(ranking), [this] {
        // Ordered afresh, and the current location highlighted again.
        m_hadRows = false;
        rebuild();
    });
    // Comes after m_wait is made, because the watch leads to rebuild(), which reads the ranking
    // through it.
    watchAreas();
}

// The wait is created even without a ranking request, so the shared methods can use m_wait without
// a null test.
LocationPickerModel::LocationPickerModel(ProviderContainer &container, AreaProjectSelection selection,
                                         std::function<void(AreaProjectSelection)> onChange, QObject *parent)
    : PickerListModel(parent), m_container(container), m_selection(std::move(selection)),
      m_onChange(std::move(onChange)), m_wait(std::make_unique<ProjectRankingWait>(container, std::nullopt))
{
    watchAreas();
}

void LocationPickerModel::watchAreas()
{
    const auto take = [this](const AsyncValue<AreaWithProjectsList> &state) {
        // Loading and failed are both false once there is a value, so areas stay listed while a
        // state carries a value along with an error. They are never both true.
        m_loading = !state.hasValue() && !state.hasError();
        m_failed = !state.hasValue() && state.hasError();
        m_areas = state.hasValue() ? state.value() : AreaWithProjectsList{};
        rebuild();
    };
    // Pick one moves an item, so the system areas are left out; a filter may name any area.
    m_subscription = m_selection ? watchState(m_container, areasWithProjectsProvider, take)
                                 : watchState(m_container, destinationAreasProvider, take);
}

// In a filter, a row with a project is judged by its project id alone: selecting an area does not
// mark the projects in it. A row with neither id is not marked.
bool LocationPickerModel::marked(const LocationPickerRow &row) const
{
    if (!m_selection)
        return rowMarksLocation(row, m_current);
    if (row.target.projectId)
        return m_selection->projectIds.contains(*row.target.projectId);
    return row.target.areaId && m_selection->areaIds.contains(*row.target.areaId);
}

LocationPickerModel::~LocationPickerModel() = default;

void LocationPickerModel::setQuery(const QString &query)
{
    // The same query again must not disturb the highlight or end the wait for the ranking.
    if (query == m_query)
        return;
    m_wait->endEarly();
    m_query = query;
    m_navigation.queryChanged();
    rebuild();
}

void LocationPickerModel::userInteracted()
{
    m_wait->endEarly();
}

void LocationPickerModel::rebuild()
{
    m_rows.clear();
    if (!m_loading && !m_failed) {
        // Without a ranking the areas keep the order the provider gave them.
        const std::optional<ProjectRanking> &ranking = m_wait->ranking();
        const AreaWithProjectsList areas = ranking ? orderAreasByRanking(m_areas, *ranking) : m_areas;
        m_rows = m_selection ? locationRowsFor(areas, m_query) : locationPopupRows(areas, m_query);
        if (ranking && ranking->suggestedProjectId) {
            for (auto &row : m_rows) {
                // The suggestion is known to be set here, so a row without a project never equals
                // it and gets no hint.
                if (row.target.projectId != ranking->suggestedProjectId)
                    continue;
                for (const auto &project : ranking->projects) {
                    if (project.projectId == *ranking->suggestedProjectId)
                        row.hint = project;
                }
            }
        }
    }
    m_navigation.keepWithin(rowCount());
    // Runs for the first list that has rows, so later rebuilds, such as those for a query, do not
    // pull the highlight back to the current location. The ranking callback clears m_hadRows to
    // have the location found again in the new order. A filter can have several marked rows and
    // skips this.
    if (!m_hadRows && !m_rows.empty() && !m_selection) {
        m_hadRows = true;
        for (int i = 0; i < rowCount(); ++i) {
            if (marked(m_rows[std::size_t(i)])) {
                if (i > 0)
                    m_navigation.highlightRow(i);
                break;
            }
        }
    }
    QStringList labels;
    for (const auto &row : m_rows)
        labels.push_back(row.label);
    m_navigation.built(labels, m_query);
    emit changed();
}

// The rows are also empty while loading and after a failure, so both are tested before "empty" is
// answered.
QString LocationPickerModel::status() const
{
    if (m_loading)
        return QStringLiteral("loading");
    if (m_failed)
        return QStringLiteral("error");
    return m_rows.empty() ? QStringLiteral("empty") : QStringLiteral("list");
}

// A suggested project may have no hint text; its row then keeps the normal height.
bool LocationPickerModel::hintShown(const LocationPickerRow &row) const
{
    return row.hint && !similarItemsHint(*row.hint).isEmpty();
}

QVariantList LocationPickerModel::rows() const
{
    QVariantList rows;
    for (const auto &row : m_rows) {
        const bool selected = marked(row);
        const QString hint = row.hint ? similarItemsHint(*row.hint) : QString();
        QString spoken = row.label;
        // The suggestion is spoken even without a hint text: "Home" becomes "Home, suggested". A
        // hint follows as a sentence of its own, without its quotation marks.
        if (row.hint) {
            spoken += QStringLiteral(", suggested");
            if (!hint.isEmpty())
                spoken += QStringLiteral(". ") + QString(hint).remove(QLatin1Char('"'));
        }
        // The size is read before the row is added, so it equals the row's own index when compared
        // with the highlight.
        rows.push_back(QVariantMap{
            {QStringLiteral("kind"), row.kind == LocationRowKind::inbox  ? QStringLiteral("inbox")
                                     : row.kind == LocationRowKind::area ? QStringLiteral("area")
                                                                         : QStringLiteral("project")},
            {QStringLiteral("label"), row.label},
            {QStringLiteral("icon"), row.icon.value_or(QString())},
            {QStringLiteral("color"), row.color ? row.color->name(QColor::HexArgb) : QString()},
            {QStringLiteral("depth"), row.depth},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("suggested"), row.hint.has_value()},
            {QStringLiteral("hint"), hint},
            {QStringLiteral("spoken"), spoken},
            {QStringLiteral("height"), rowHeight() + (hint.isEmpty() ? 0.0 : kHintExtraHeight)},
            {QStringLiteral("highlighted"), rows.size() == highlight()}});
    }
    return rows;
}

// Rows that show a hint are taller, so each one above the target counts as one more row: with one
// such row among rows 0 to 4, index 5 is passed on as 6.
double LocationPickerModel::scrollTarget(int index, double viewportHeight, double maxExtent) const
{
    int shifted = index;
    for (int i = 0; i < index && i < rowCount(); ++i) {
        if (hintShown(m_rows[std::size_t(i)]))
            ++shifted;
    }
    return PickerListModel::scrollTarget(shifted, viewportHeight, maxExtent);
}

void LocationPickerModel::chooseRow(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    pickerHaptic(m_container);
    const LocationPickerRow &row = m_rows[std::size_t(index)];
    if (m_selection) {
        AreaProjectSelection next = *m_selection;
        // The project id goes first, as in marked(), so a choice toggles the very id that the
        // row's mark depends on.
        QStringList &ids = row.target.projectId ? next.projectIds : next.areaIds;
        const QString id = row.target.projectId.value_or(row.target.areaId.value_or(QString()));
        // removeOne() answers false when the id was not in the list, and only then is it added;
        // choosing a row twice restores the selection.
        if (!ids.removeOne(id))
            ids.push_back(id);
        // Stored before the signal, so a view that asks for rows() in response sees the new marks.
        // The rows themselves do not change, so no rebuild is needed.
        m_selection = next;
        emit changed();
        if (m_onChange)
            m_onChange(next);
        return;
    }
    const TaskLocation target = locationOfRow(row);
    // An absent id is sent as an empty string, since the signal carries plain strings.
    emit chosen(target.areaId.value_or(QString()), target.projectId.value_or(QString()));
}

} // namespace quellory
