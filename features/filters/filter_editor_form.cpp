/*
 * Holds the state of the filter editor: it loads a saved filter, a blank or a stored draft into
 * plain fields, and rebuilds the criteria from them whenever they are needed. A user's edit goes
 * through changedByUser, which first stores the draft in the shared map and then signals the view;
 * the chip lists are computed afresh when read. The form ends once, in finish, with a saved
 * filter, applied criteria or nothing. Saving runs in a separate coroutine that checks on its
 * return whether the form is still there and open.
 */
#include "features/filters/filter_editor_form.h"
#include "features/organisation/public/tag_collections.h"

#include "features/filters/public/filter_description.h"
#include "features/filters/filter_mutations.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/async/detach.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"
#include "core/items/organisation/organisation_data.h"

#include <QVariantMap>

#include <array>

namespace quellory {

namespace {

// `word` is the value kept in the criteria and passed back by the chips; `label` is only shown.
struct Choice {
    const char *word;
    const char *label;
};

constexpr std::array kItemTypes{Choice{"task", "Tasks"}, Choice{"note", "Notes"}};

struct PresetChoice {
    DueDatePreset preset;
    const char *word;
    const char *label;
};

// The table's order is the order of the chips. The labels repeat those of dueDatePresetLabel, so a
// change of wording has to be made in both places.
constexpr std::array kPresets{PresetChoice{DueDatePreset::today, "today", "Today"},
                              PresetChoice{DueDatePreset::tomorrow, "tomorrow", "Tomorrow"},
                              PresetChoice{DueDatePreset::thisWeek, "this_week", "This week"},
                              PresetChoice{DueDatePreset::nextWeek, "next_week", "Next week"},
                              PresetChoice{DueDatePreset::overdue, "overdue", "Overdue"},
                              PresetChoice{DueDatePreset::noDate, "no_date", "No date"}};

// The position is also the level that priorityChips reports, so the order must run from none to
// high.
constexpr std::array kPriorities{Choice{"none", "None"}, Choice{"low", "Low"}, Choice{"medium", "Medium"},
                                 Choice{"high", "High"}};

struct StatusChoice {
    CompletionStatus status;
    const char *word;
    const char *label;
};

constexpr std::array kStatuses{StatusChoice{CompletionStatus::active, "active", "Open"},
                               StatusChoice{CompletionStatus::completed, "completed", "Completed"},
                               StatusChoice{CompletionStatus::all, "all", "Open and completed"}};

QVariantMap chip(const QString &value, const QString &label, bool selected)
{
    return {{QStringLiteral("value"), value},
            {QStringLiteral("label"), label},
            {QStringLiteral("selected"), selected}};
}

QVariantMap placeChip(const char *kind, const QString &id, const QString &label)
{
    return {{QStringLiteral("kind"), QString::fromLatin1(kind)},
            {QStringLiteral("id"), id},
            {QStringLiteral("label"), label}};
}

// A newly chosen word goes to the end, so the list keeps the order of choice: with "low" chosen,
// toggling "high" gives low, high, and toggling "low" then leaves high.
void toggle(QStringList &words, const QString &word)
{
    if (words.contains(word))
        words.removeAll(word);
    else
        words.push_back(word);
}

// Searches projects and one level of subprojects. The result points into the given records, so the
// caller must keep them alive while using it; null means the id was not found.
const QString *findProjectName(const RecordList<ProjectWithSubprojects> &projects, const QString &id)
{
    for (const auto &project : projects) {
        if (project->id == id)
            return &project->name;
        for (const auto &sub : project->subprojects) {
            if (sub->id == id)
                return &sub->name;
        }
    }
    return nullptr;
}

} // namespace

// The save, run outside the form so the form may be gone when the answer lands.
struct FilterEditorSaving {
    // The values are taken by copy and the form by QPointer, because the form can be destroyed
    // during the wait. The container is a plain pointer and must outlive the save.
    static QCoro::Task<> run(QPointer<FilterEditorForm> form, ProviderContainer *container,
                             std::function<void(std::exception_ptr)> showFailure,
                             std::optional<QString> filterId, QString name, std::optional<QString> color,
                             FilterCriteria criteria)
    {
        FilterMutations &mutations = container->notifier(filterMutationsProvider);
        std::optional<PinnedFilter> saved;
        std::exception_ptr failure;
        try {
            if (filterId) {
                UpdatePinnedFilterRequest request;
                request.name = name;
                // An empty colour text clears the colour.
                request.color = color.value_or(QString());
                request.criteria = criteria;
                saved = co_await mutations.updateFilter(*filterId, std::move(request));
            } else {
                CreatePinnedFilterRequest request;
                request.name = name;
                // A new filter has no earlier colour to clear, so an absent colour is passed on as
                // absent.
                request.color = color;
                request.criteria = criteria;
                saved = co_await mutations.createFilter(std::move(request));
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // Comes before the check of the form, so a failure is reported even when the editor has
        // been closed meanwhile.
        if (failure && showFailure)
            showFailure(failure);
        // A cancelled form may still exist as an object, so the pointer alone does not tell that
        // it is done.
        if (!form || form->m_closed)
            co_return;
        // Reset before the signal, so that saveEnabled already gives the new answer to whoever
        // reads it, and a failed save can be tried again.
        form->m_saving = false;
        emit form->changed();
        if (!saved)
            co_return;
        // The draft of a new filter is not removed here; unsavedFilterKeeperProvider takes it away
        // when it is disposed.
        if (filterId)
            form->removeDraft();
        form->finish(FilterSaved{*saved});
    }
};

// m_initial is built from m_filter, as the `filter` parameter has been moved from by then;
// m_filter must therefore stay declared before m_initial in the class.
FilterEditorForm::FilterEditorForm(FilterEditorServices services, std::optional<PinnedFilter> filter,
                                   FilterEditorScope scope, bool focusName, bool editingUnsaved,
                                   QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_filter(std::move(filter)), m_scope(scope),
      m_focusName(focusName), m_editingUnsaved(editingUnsaved), m_initial(initialDraft(m_filter, scope))
{
    // Without a handler from the host, failures go to a toast. The handler holds the controller
    // and not the form, so it still works after the form is gone.
    if (!m_services.showFailure && m_services.container) {
        ToastController *toasts = &m_services.container->notifier(toastControllerProvider);
        m_services.showFailure = [toasts](std::exception_ptr failure) { showFailureToast(*toasts, failure); };
    }
    // m_initial stays the unedited state that storeDraft compares with; a draft left from an
    // earlier visit replaces only what the fields start with.
    SavedFilterDraft start = m_initial;
    if (m_services.container) {
        const FilterDraftMap drafts = m_services.container->read(filterDraftsProvider);
        const FilterDraftKey key = m_filter ? FilterDraftKey(m_filter->id) : std::nullopt;
        if (const auto found = drafts.find(key); found != drafts.end())
            start = found->second;
    }
    load(start);
    if (m_services.container) {
        // Chip labels are looked up in these two collections, so when either changes the chips
        // must be read again, though the chosen ids are the same.
        m_treeWatch.emplace(m_services.container->listen(
            areasWithProjectsProvider, [this](const auto &, const auto &) { emit chipsChanged(); }));
        m_tagsWatch.emplace(m_services.container->listen(
            tagsProvider, [this](const auto &, const auto &) { emit chipsChanged(); }));
    }
}

QString FilterEditorForm::title() const
{
    return m_filter || m_editingUnsaved ? QStringLiteral("Edit filter") : QStringLiteral("New filter");
}

// Sets the fields without signalling or touching the stored drafts; clear does both itself after
// calling it.
void FilterEditorForm::load(const SavedFilterDraft &draft)
{
    m_name = draft.name;
    m_color = draft.color;
    const FilterCriteria &criteria = draft.criteria;
    m_containsText = criteria.titleContains.value_or(QString());
    m_entityTypes = criteria.entityTypes;
    m_areaIds = criteria.areaIds;
    m_projectIds = criteria.projectIds;
    m_tagIds = criteria.tagIds;
    m_priorities = criteria.priorities;
    m_preset = criteria.dueDatePreset;
    m_status = criteria.completionStatus;
}

FilterCriteria FilterEditorForm::criteria() const
{
    FilterCriteria criteria;
    criteria.entityTypes = m_entityTypes;
    criteria.areaIds = m_areaIds;
    criteria.projectIds = m_projectIds;
    criteria.tagIds = m_tagIds;
    criteria.priorities = m_priorities;
    criteria.dueDatePreset = m_preset;
    criteria.completionStatus = m_status;
    // Blank text leaves titleContains unset, so spaces alone never count as a condition; "  tax "
    // becomes "tax".
    const QString contains = m_containsText.trimmed();
    if (!contains.isEmpty())
        criteria.titleContains = contains;
    return criteria;
}

SavedFilterDraft FilterEditorForm::draft() const
{
    return {m_name, m_color, criteria()};
}

void FilterEditorForm::setName(const QString &name)
{
    // The limit counts UTF-16 units. Input that differs from the current name only beyond the
    // limit ends at the next check without a signal.
    const QString limited = name.left(kFilterNameMaxLength);
    if (limited == m_name)
        return;
    m_name = limited;
    changedByUser(false);
}

void FilterEditorForm::setContainsText(const QString &text)
{
    if (text == m_containsText)
        return;
    m_containsText = text;
    // Text and colour edits pass false, so the chips are not rebuilt at each keystroke.
    changedByUser(false);
}

void FilterEditorForm::setColor(const QString &color)
{
    const std::optional<QString> next = color.isEmpty() ? std::nullopt : std::optional<QString>(color);
    if (next == m_color)
        return;
    m_color = next;
    changedByUser(false);
}

void FilterEditorForm::toggleItemType(const QString &word)
{
    // With note and task chosen, toggling "task" leaves note alone and the task conditions are
    // dropped. Choosing "task" again does not bring them back.
    toggle(m_entityTypes, word);
    // Dates, priorities and status mean nothing for notes alone.
    if (isNotesOnly(m_entityTypes)) {
        m_priorities.clear();
        m_preset.reset();
        m_status = CompletionStatus::active;
    }
    changedByUser();
}

void FilterEditorForm::setDuePreset(const QString &word)
{
    // Resetting first lets the "Any" chip work: its word is empty, matches no preset and so leaves
    // no date condition.
    m_preset.reset();
    for (const auto &choice : kPresets) {
        if (word == QLatin1String(choice.word))
            m_preset = choice.preset;
    }
    changedByUser();
}

void FilterEditorForm::togglePriority(const QString &word)
{
    toggle(m_priorities, word);
    changedByUser();
}

void FilterEditorForm::setStatus(const QString &word)
{
    // A word that matches nothing keeps the present status, unlike setDuePreset, since a status
    // always has a value.
    for (const auto &choice : kStatuses) {
        if (word == QLatin1String(choice.word))
            m_status = choice.status;
    }
    changedByUser();
}

void FilterEditorForm::setLocation(const QStringList &areaIds, const QStringList &projectIds)
{
    m_areaIds = areaIds;
    m_projectIds = projectIds;
    changedByUser();
}

void FilterEditorForm::setTags(const QStringList &tagIds)
{
    m_tagIds = tagIds;
    changedByUser();
}

// `kind` is the word placeChip was given in locationChips or tagChips, so the spellings must
// match.
void FilterEditorForm::removeChip(const QString &kind, const QString &id)
{
    if (kind == QLatin1String("area"))
        m_areaIds.removeAll(id);
    else if (kind == QLatin1String("project"))
        m_projectIds.removeAll(id);
    else if (kind == QLatin1String("tag"))
        m_tagIds.removeAll(id);
    changedByUser();
}

void FilterEditorForm::addLocation()
{
    if (m_services.pickLocation)
        m_services.pickLocation(this);
}

void FilterEditorForm::addTag()
{
    if (m_services.pickTags)
        m_services.pickTags(this);
}

// The draft is stored before the signals, so a handler that reads the shared map finds the new
// state there.
void FilterEditorForm::changedByUser(bool chips)
{
    storeDraft();
    if (chips)
        emit chipsChanged();
    emit changed();
}

void FilterEditorForm::storeDraft()
{
    if (!m_services.container)
        return;
    const SavedFilterDraft current = draft();
    // Going back to the starting values removes the draft: typing a letter into the name and
    // deleting it again leaves no entry behind.
    if (current == m_initial) {
        removeDraft();
        return;
    }
    const FilterDraftKey key = m_filter ? FilterDraftKey(m_filter->id) : std::nullopt;
    auto &drafts = m_services.container->notifier(filterDraftsProvider);
    const auto found = drafts.get().find(key);
    // An equal draft is not written again, which spares the map's watchers an update that changes
    // nothing.
    if (found != drafts.get().end() && found->second == current)
        return;
    drafts.update([&](FilterDraftMap map) {
        map[key] = current;
        return map;
    });
}

void FilterEditorForm::removeDraft()
{
    if (!m_services.container)
        return;
    const FilterDraftKey key = m_filter ? FilterDraftKey(m_filter->id) : std::nullopt;
    auto &drafts = m_services.container->notifier(filterDraftsProvider);
    if (!drafts.get().contains(key))
        return;
    drafts.update([&](FilterDraftMap map) {
        map.erase(key);
        return map;
    });
}

QVariantList FilterEditorForm::itemTypeChips() const
{
    QVariantList chips;
    for (const auto &choice : kItemTypes) {
        const QString word = QString::fromLatin1(choice.word);
        chips.push_back(chip(word, QString::fromLatin1(choice.label), m_entityTypes.contains(word)));
    }
    return chips;
}

QVariantList FilterEditorForm::dateChips() const
{
    // "Any" carries an empty value and is selected exactly when no preset is set.
    QVariantList chips{chip(QString(), QStringLiteral("Any"), !m_preset)};
    for (const auto &choice : kPresets)
        chips.push_back(chip(QString::fromLatin1(choice.word), QString::fromLatin1(choice.label),
                             m_preset == choice.preset));
    return chips;
}

QVariantList FilterEditorForm::priorityChips() const
{
    QVariantList chips;
    int level = 0;
    for (const auto &choice : kPriorities) {
        const QString word = QString::fromLatin1(choice.word);
        const QString label = QString::fromLatin1(choice.label);
        QVariantMap row = chip(word, label, m_priorities.contains(word));
        // The dot is decided before the increment on the next line: None gets level 0 and no dot,
        // Low 1, Medium 2 and High 3, each with a dot.
        row[QStringLiteral("dot")] = level > 0;
        row[QStringLiteral("level")] = level++;
        row[QStringLiteral("dotLabel")] = QStringLiteral("Priority: ") + label;
        chips.push_back(row);
    }
    return chips;
}

QVariantList FilterEditorForm::statusChips() const
{
    QVariantList chips;
    for (const auto &choice : kStatuses)
        chips.push_back(chip(QString::fromLatin1(choice.word), QString::fromLatin1(choice.label),
                             m_status == choice.status));
    return chips;
}

QString FilterEditorForm::areaLabel(const QString &id) const
{
    if (m_services.container) {
        // `tree` has to stay a local variable, because `areas` points into it. While the areas are
        // loading, or when the id is no longer among them, the general word below stands in for
        // the name.
        const auto tree = m_services.container->read(areasWithProjectsProvider);
        if (const auto *areas = tree.valueOrNull()) {
            for (const auto &area : *areas) {
                if (area->id == id)
                    return area->name;
            }
        }
    }
    return QStringLiteral("Area");
}

QString FilterEditorForm::projectLabel(const QString &id) const
{
    if (m_services.container) {
        const auto tree = m_services.container->read(areasWithProjectsProvider);
        if (const auto *areas = tree.valueOrNull()) {
            for (const auto &area : *areas) {
                // The name is copied on return, before `tree` and the records it holds go out of
                // scope.
                if (const QString *name = findProjectName(area->projects, id))
                    return *name;
            }
        }
    }
    return QStringLiteral("Project");
}

QVariantList FilterEditorForm::locationChips() const
{
    QVariantList chips;
    for (const QString &id : m_areaIds)
        chips.push_back(placeChip("area", id, areaLabel(id)));
    for (const QString &id : m_projectIds)
        chips.push_back(placeChip("project", id, projectLabel(id)));
    return chips;
}

bool FilterEditorForm::locationsLoading() const
{
    if (!m_services.container)
        return false;
    const auto tree = m_services.container->read(areasWithProjectsProvider);
    // True only for a load with no earlier value; during a reload the list already known can stay
    // in view.
    return tree.isLoading() && !tree.hasValue();
}

bool FilterEditorForm::locationsFailed() const
{
    return m_services.container && m_services.container->read(areasWithProjectsProvider).hasError();
}

void FilterEditorForm::retryLocations()
{
    // Invalidating discards the failed result so that the areas are loaded anew; the listener set
    // in the constructor then refreshes the chips.
    if (m_services.container)
        m_services.container->invalidate(areasWithProjectsProvider);
}

bool FilterEditorForm::tagsLoading() const
{
    if (!m_services.container)
        return false;
    const auto tags = m_services.container->read(tagsProvider);
    return tags.isLoading() && !tags.hasValue();
}

bool FilterEditorForm::tagsFailed() const
{
    return m_services.container && m_services.container->read(tagsProvider).hasError();
}

void FilterEditorForm::retryTags()
{
    if (m_services.container)
        m_services.container->invalidate(tagsProvider);
}

QVariantList FilterEditorForm::tagChips() const
{
    QVariantList chips;
    for (const QString &id : m_tagIds) {
        // Names come from the host's lookup; with no lookup, or no name for the id, the chip reads
        // "Tag".
        std::optional<QString> name = m_services.tagName ? m_services.tagName(id) : std::nullopt;
        chips.push_back(placeChip("tag", id, name.value_or(QStringLiteral("Tag"))));
    }
    return chips;
}

bool FilterEditorForm::taskConditionsShown() const
{
    // A loaded filter can be for notes alone and still carry, say, a high priority. Its task
    // conditions are then shown, so that the user can see and remove them.
    const bool anySet = !m_priorities.isEmpty() || m_preset || m_status != CompletionStatus::active;
    return !isNotesOnly(m_entityTypes) || anySet;
}

bool FilterEditorForm::clearShown() const
{
    // Compared with the scope's blank and not with criteriaIsEmpty: an untouched form in the notes
    // scope already holds the note type, yet has nothing to clear.
    return !m_name.isEmpty() || m_color || !(criteria() == blankCriteria(m_scope));
}

// Applying uses the criteria without saving them, so it needs no name and is offered only when no
// saved filter is being edited.
bool FilterEditorForm::applyShown() const
{
    return !m_filter && !criteriaIsEmpty(criteria());
}

bool FilterEditorForm::saveEnabled() const
{
    return !m_saving && !m_name.trimmed().isEmpty() && !criteriaIsEmpty(criteria());
}

QString FilterEditorForm::primaryLabel() const
{
    return m_filter ? QStringLiteral("Save changes") : QStringLiteral("Save filter");
}

QString FilterEditorForm::validationMessage() const
{
    return filterValidationMessage(m_name, criteria());
}

QString FilterEditorForm::previewName() const
{
    const QString name = m_name.trimmed();
    // The same fallback name as in unsavedFilterProvider, so the preview and the unsaved filter
    // read alike.
    return name.isEmpty() ? QStringLiteral("Unsaved filter") : name;
}

bool FilterEditorForm::previewNamed() const
{
    return !m_name.trimmed().isEmpty();
}

QString FilterEditorForm::previewDescription() const
{
    return describeFilterCriteria(criteria());
}

void FilterEditorForm::clear()
{
    // Does not go through changedByUser, which would store the blank fields as a draft when a
    // saved filter is being edited.
    load(blankDraft(m_scope));
    removeDraft();
    emit chipsChanged();
    emit changed();
}

void FilterEditorForm::cancel()
{
    // The stored draft is left in the map, so another form for the same filter can start from it.
    finish(std::nullopt);
}

void FilterEditorForm::apply()
{
    if (!applyShown() || m_closed)
        return;
    finish(FilterApplied{criteria()});
}

void FilterEditorForm::save()
{
    // m_saving keeps a second press from starting another request while the first one is waiting.
    if (m_saving || m_closed)
        return;
    const QString name = m_name.trimmed();
    const FilterCriteria current = criteria();
    if (name.isEmpty() || criteriaIsEmpty(current) || !m_services.container)
        return;
    // Set before the coroutine starts, since a QCoro task runs at once up to its first suspension
    // and may even finish there; setting it afterwards could leave the form marked as saving.
    m_saving = true;
    emit changed();
    const std::optional<QString> id = m_filter ? std::optional<QString>(m_filter->id) : std::nullopt;
    detach(FilterEditorSaving::run(this, m_services.container, m_services.showFailure, id, name, m_color,
                                   current),
           QStringLiteral("FilterEditorForm.save"));
}

void FilterEditorForm::finish(std::optional<FilterEditorResult> outcome)
{
    // The first outcome wins. m_closed and m_outcome are set before the signal, so a handler can
    // read the result, and a call back into cancel or apply does nothing.
    if (m_closed)
        return;
    m_closed = true;
    m_outcome = std::move(outcome);
    emit finished();
}


} // namespace quellory
