/*
 * Supplies the rows of the title field's popups and reports the chosen one by signal.
 * TriggerPopupModel watches one provider, picked by its kind, and keeps the loaded data whole;
 * rebuild() derives the visible rows from that data and the query, filling at most one of three
 * row lists. rowCount(), rows() and chooseRow() all rely on that. PriorityPickerModel loads
 * nothing: its rows are fixed and the query only moves the highlight. Both give the haptic signal
 * through pickerHaptic(), which other pickers can call too.
 */
#include "features/tasks/pickers/trigger_popup_model.h"

#include "features/organisation/public/tag_collections.h"
#include "core/items/lookups/item_lookups.h"
#include "ui/audio/audio_providers.h"

#include <QVariantMap>

namespace quellory {

void pickerHaptic(ProviderContainer &container)
{
    const Haptics haptics = container.read(hapticsProvider);
    // The callback may be unset, in which case the call does nothing.
    if (haptics.selection)
        haptics.selection();
}

namespace {

// The switch has no default, so a compiler can warn when a new kind is not handled; the empty text
// after it covers values outside the enum.
QString locationKindWord(LocationRowKind kind)
{
    switch (kind) {
    case LocationRowKind::inbox:
        return QStringLiteral("inbox");
    case LocationRowKind::area:
        return QStringLiteral("area");
    case LocationRowKind::project:
        return QStringLiteral("project");
    }
    return {};
}

} // namespace

TriggerPopupModel::TriggerPopupModel(ProviderContainer &container, Kind kind, QString query,
                                     std::optional<QString> projectId, QObject *parent)
    : PickerListModel(parent), m_container(container), m_kind(kind), m_query(std::move(query)),
      m_projectId(std::move(projectId))
{
    // A popup opened with text already typed counts as a changed query. This comes before watch(),
    // which can itself run rebuild().
    if (!m_query.isEmpty())
        m_navigation.queryChanged();
    watch();
}

TriggerPopupModel::~TriggerPopupModel() = default;

// Runs on construction and again when the project changes. Assigning or resetting m_subscription
// lets go of the previous one.
void TriggerPopupModel::watch()
{
    const auto take = [this](const auto &state, auto &into) {
        // A value wins over an error, so a state with both still lists its rows.
        m_load = state.hasValue() ? Load::ready : state.hasError() ? Load::failed : Load::loading;
        // Without a value the last list is kept, but rebuild() shows no rows from it until the
        // state is ready again.
        if (state.hasValue())
            into = {state.value().begin(), state.value().end()};
        rebuild();
    };
    switch (m_kind) {
    case Kind::tag:
        m_subscription = watchState(m_container, tagsProvider, [this, take](const auto &state) { take(state, m_tags); });
        break;
    case Kind::location:
        m_subscription =
            watchState(m_container, destinationAreasProvider, [this, take](const auto &state) { take(state, m_areas); });
        break;
    case Kind::section:
        // The old project's subscription and sections are dropped first, so neither carries over
        // when there is no new project to watch.
        m_subscription.reset();
        m_sections.clear();
        // Without a project there is nothing to wait for, so this counts as loaded with no
        // sections instead of staying at loading.
        if (!m_projectId) {
            m_load = Load::ready;
            rebuild();
            break;
        }
        m_subscription = watchState(m_container, projectSectionsProvider(*m_projectId),
                                    [this](const AsyncValue<SectionList> &state) {
                                        m_load = state.hasValue() ? Load::ready
                                                 : state.hasError() ? Load::failed
                                                                    : Load::loading;
                                        m_sections.clear();
                                        if (state.hasValue()) {
                                            // The elements can be null and are skipped; the others
                                            // are copied, so m_sections holds the sections
                                            // themselves. This differs from the other kinds, whose
                                            // lists are taken over as they are.
                                            for (const auto &section : state.value())
                                                if (section)
                                                    m_sections.push_back(*section);
                                        }
                                        rebuild();
                                    });
        break;
    }
}

QString TriggerPopupModel::kindWord() const
{
    switch (m_kind) {
    case Kind::tag:
        return QStringLiteral("tag");
    case Kind::location:
        return QStringLiteral("location");
    case Kind::section:
        return QStringLiteral("section");
    }
    return {};
}

QString TriggerPopupModel::title() const
{
    switch (m_kind) {
    case Kind::tag:
        return QStringLiteral("Add tag");
    case Kind::location:
        return QStringLiteral("Move to");
    case Kind::section:
        return QStringLiteral("Section");
    }
    return {};
}

void TriggerPopupModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    m_navigation.queryChanged();
    rebuild();
}

void TriggerPopupModel::setProjectId(const std::optional<QString> &projectId)
{
    // Only the section popup depends on the project, and an unchanged project keeps its
    // subscription.
    if (m_kind != Kind::section || projectId == m_projectId)
        return;
    m_projectId = projectId;
    // Another project means another list, so the navigation is told the same as for a new query.
    m_navigation.queryChanged();
    watch();
}

// Clears all three row lists and refills only the one of this kind, and only when the data is
// ready. While loading or after a failure they stay empty, which makes rowCount() 0.
void TriggerPopupModel::rebuild()
{
    QStringList scored;
    m_tagRows.clear();
    m_locationRows.clear();
    m_sectionRows.clear();
    if (m_load == Load::ready) {
        switch (m_kind) {
        case Kind::tag:
            m_tagRows = tagPopupRows(m_tags, m_query);
            scored = tagPopupScoredLabels(m_tagRows);
            break;
        case Kind::location:
            m_locationRows = locationPopupRows(m_areas, m_query);
            for (const auto &row : m_locationRows)
                scored.push_back(row.label);
            break;
        case Kind::section:
            m_sectionRows = sectionPopupRows(m_sections, m_query);
            for (const auto &row : m_sectionRows)
                scored.push_back(row.label);
            break;
        }
    }
    // Comes after the row lists are filled, because rowCount() reads them.
    m_navigation.keepWithin(rowCount());
    m_navigation.built(scored, m_query);
    emit changed();
}

int TriggerPopupModel::rowCount() const
{
    // At most one list is filled, so the sum is the size of that one: 5 locations give 0 + 5 + 0 =
    // 5.
    return int(m_tagRows.size() + m_locationRows.size() + m_sectionRows.size());
}

QString TriggerPopupModel::status() const
{
    if (m_load == Load::loading)
        return QStringLiteral("loading");
    if (m_load == Load::failed)
        return QStringLiteral("error");
    return rowCount() == 0 ? QStringLiteral("empty") : QStringLiteral("list");
}

// Does not check whether there are rows: with status "list" it still returns the line for an empty
// popup, so a caller has to look at status() first.
QString TriggerPopupModel::message() const
{
    switch (m_kind) {
    case Kind::tag:
        if (m_load == Load::loading)
            return QStringLiteral("tags");
        if (m_load == Load::failed)
            return QStringLiteral("Could not load tags");
        return m_query.isEmpty() ? QStringLiteral("No tags yet") : QStringLiteral("No matching tags");
    case Kind::location:
        if (m_load == Load::loading)
            return QStringLiteral("your areas");
        if (m_load == Load::failed)
            return QStringLiteral("Could not load locations");
        return QStringLiteral("No matching locations");
    case Kind::section:
        if (m_load == Load::loading)
            return QStringLiteral("sections");
        if (m_load == Load::failed)
            return QStringLiteral("Could not load sections");
        // Tests the loaded sections rather than the filtered rows, which tells a project without
        // sections from a query that finds none.
        return m_sections.empty() ? QStringLiteral("No sections in this project")
                                  : QStringLiteral("No matching sections");
    }
    return {};
}

QVariantList TriggerPopupModel::rows() const
{
    QVariantList rows;
    // Marks the highlighted row while adding it. The size is read before the append and so is the
    // row's index: the third row sees 2.
    const auto add = [&rows, this](QVariantMap row) {
        row.insert(QStringLiteral("highlighted"), rows.size() == highlight());
        rows.push_back(row);
    };
    for (const auto &row : m_tagRows) {
        // A row without a tag is the create row. The flag is tested first below, so the missing
        // tag is never dereferenced.
        const bool create = !row.tag;
        const QString color = create || !row.tag->color ? QString() : entityColorOrDefault(*row.tag->color).name();
        add({{QStringLiteral("kind"), create ? QStringLiteral("create") : QStringLiteral("tag")},
             {QStringLiteral("label"), row.label},
             {QStringLiteral("color"), color},
             {QStringLiteral("depth"), 0}});
    }
    // Location colours keep their alpha and are written as #AARRGGBB, so opaque red is #ffff0000.
    for (const auto &row : m_locationRows)
        add({{QStringLiteral("kind"), locationKindWord(row.kind)},
             {QStringLiteral("label"), row.label},
             {QStringLiteral("icon"), row.icon.value_or(QString())},
             {QStringLiteral("color"), row.color ? row.color->name(QColor::HexArgb) : QString()},
             {QStringLiteral("depth"), row.depth}});
    for (const auto &row : m_sectionRows)
        add({{QStringLiteral("kind"), row.section ? QStringLiteral("section") : QStringLiteral("noSection")},
             {QStringLiteral("label"), row.label},
             {QStringLiteral("color"), QString()},
             {QStringLiteral("depth"), 0}});
    return rows;
}

void TriggerPopupModel::chooseRow(int index)
{
    // This also covers the last branch below: with no rows the method returns here, so two empty
    // lists there mean that the section list is filled.
    if (index < 0 || index >= rowCount())
        return;
    const auto at = std::size_t(index);
    if (!m_tagRows.empty()) {
        // A copy, because a slot that reacts to the signal may change the query, and rebuild()
        // would then clear the list under a reference. The haptic signal comes before the emit, so
        // nothing of the model is used after it.
        const TagPopupRow row = m_tagRows[at];
        if (!row.tag) {
            emit tagCreateChosen(m_query);
            return;
        }
        pickerHaptic(m_container);
        emit tagChosen(row.tag->id, row.tag->name);
    } else if (!m_locationRows.empty()) {
        const TaskLocation target = locationOfRow(m_locationRows[at]);
        pickerHaptic(m_container);
        emit locationChosen(target.areaId.value_or(QString()), target.projectId.value_or(QString()));
    } else {
        const SectionPopupRow row = m_sectionRows[at];
        pickerHaptic(m_container);
        emit sectionChosen(row.section ? row.section->id : QString(), row.section ? row.section->name : QString());
    }
}

PriorityPickerModel::PriorityPickerModel(ProviderContainer &container, QString query, QObject *parent)
    : PickerListModel(parent), m_container(container)
{
    setQuery(query);
}

// Has no check for an unchanged query, so setting the same text again moves the highlight back to
// its match.
void PriorityPickerModel::setQuery(const QString &query)
{
    m_query = query;
    // Text that matches no priority leaves the highlight where it was; no row is ever filtered
    // out.
    if (const std::optional<int> match = priorityTypeAhead(query))
        m_navigation.highlightRow(*match);
    emit changed();
}

QVariantList PriorityPickerModel::rows() const
{
    QVariantList rows;
    for (const TaskPriority priority : kPriorityRows)
        rows.push_back(QVariantMap{{QStringLiteral("priority"), int(priority)},
                                   {QStringLiteral("label"), priorityLevelLabel(priority)},
                                   {QStringLiteral("hint"), priorityShortcutHint(priority)},
                                   {QStringLiteral("highlighted"), rows.size() == highlight()}});
    return rows;
}

void PriorityPickerModel::chooseRow(int index)
{
    // The 3 has to agree with rowCount() and with the number of entries in kPriorityRows, which is
    // indexed below.
    if (index < 0 || index >= 3)
        return;
    pickerHaptic(m_container);
    // Sends the priority's enum number, not the row index; it is the same number that rows() gives
    // under "priority".
    emit priorityChosen(int(kPriorityRows[index]));
}

} // namespace quellory
