/*
 * Drives the selection of several tasks or notes in one view and runs bulk actions on it. The
 * selection itself lives in selectionStateProvider under the view's key, while the scaffold holds
 * the ids as listed, the action lists and a busy flag. Clicks pass through clickItem into that
 * provider, and its change comes back through the subscription, which signals the UI to read the
 * getters again. Running an action takes the selected ids, hands them to the config's handler and
 * holds off further actions until the handler's task ends.
 */
#include "features/tasks/public/multi_select.h"

#include "features/tasks/public/selection_state.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "ui/audio/audio_providers.h"
#include "ui/theme/material_icons.h"

namespace quellory {

namespace {

using BulkHandler = QCoro::Task<> (*)(BulkActionContext, BulkSelection);

// The palette source is asked when the action runs, not when the config is built, so a theme
// change in between is picked up; without a source the light palette is used. Name and icon are
// read as Latin-1 and must stay within it, while the label may hold any UTF-8 text.
BulkActionConfig configOf(ProviderContainer *container, PaletteSource palette, QString viewKey, const char *name,
                          const char *icon, const char *label, BulkHandler handler, bool destructive = false)
{
    BulkActionConfig config;
    config.name = QString::fromLatin1(name);
    config.icon = QString::fromLatin1(icon);
    config.label = QString::fromUtf8(label);
    config.destructive = destructive;
    config.handler = [container, palette, viewKey, handler](MenuAnchor anchor, std::vector<QString> ids) {
        const AppPalette *shown = palette ? palette() : &AppPalette::light();
        return handler(BulkActionContext{container, anchor, shown}, BulkSelection{viewKey, std::move(ids)});
    };
    return config;
}

void softTick(ProviderContainer &container)
{
    if (const auto &tick = container.read(hapticsProvider).selection)
        tick();
}

} // namespace

// The first action depends on the view: reopen for a completed view, complete otherwise. The names
// are the keys runAction looks up, so they must differ within a list; of two equal names just the
// first would run.
std::vector<BulkActionConfig> bulkActionConfigsFor(ProviderContainer *container, PaletteSource palette,
                                                   QString viewKey, bool completedView)
{
    std::vector<BulkActionConfig> configs;
    if (completedView)
        configs.push_back(configOf(container, palette, viewKey, "reopen", "undo", "Reopen", bulkReopenAction));
    else
        configs.push_back(
            configOf(container, palette, viewKey, "complete", "check_circle", "Complete", bulkCompleteAction));
    configs.push_back(configOf(container, palette, viewKey, "move", "drive_file_move", "Move", bulkMoveAction));
    configs.push_back(
        configOf(container, palette, viewKey, "priority", "flag", "Set priority", bulkSetPriorityAction));
    configs.push_back(
        configOf(container, palette, viewKey, "due_date", "event", "Set due date", bulkSetDueDateAction));
    configs.push_back(configOf(container, palette, viewKey, "delete", "delete", "Delete", bulkDeleteAction, true));
    return configs;
}

MultiSelectScaffold::MultiSelectScaffold(ProviderContainer &container, QString viewKey, bool completedView,
                                         QObject *parent)
    : QObject(parent), m_container(container), m_viewKey(std::move(viewKey))
{
    // The configs hold a guarded pointer, so one that outlives the scaffold falls back to the
    // light palette. m_palette is read at each call, which lets it be set or replaced after
    // construction.
    const QPointer<MultiSelectScaffold> self(this);
    m_actions = bulkActionConfigsFor(&container, [self]() -> const AppPalette * {
        return self && self->m_palette ? self->m_palette() : &AppPalette::light();
    }, m_viewKey, completedView);
    m_watch = holdSubscription(m_container.listen(selectionStateProvider, [this](const auto &, const auto &) {
        ++m_revision;
        // The set of actions changes only when the selection switches between notes and tasks, so
        // actionsChanged is kept to that moment, while changed follows every update.
        if (const bool notes = kind() == u"note"; notes != m_showsNoteActions) {
            m_showsNoteActions = notes;
            emit actionsChanged();
        }
        emit changed();
    }));
}

MultiSelectScaffold::~MultiSelectScaffold() = default;

void MultiSelectScaffold::setOrderedIds(QStringList ids)
{
    // Setting an equal list again sends no signal, so a binding that repeats itself causes no
    // refresh.
    if (ids == m_orderedIds)
        return;
    m_orderedIds = std::move(ids);
    emit changed();
}

void MultiSelectScaffold::setOrderedNoteIds(QStringList ids)
{
    if (ids == m_orderedNoteIds)
        return;
    m_orderedNoteIds = std::move(ids);
    emit changed();
}

void MultiSelectScaffold::setNoteActions(std::vector<BulkActionConfig> actions)
{
    m_noteActions = std::move(actions);
    if (m_showsNoteActions)
        emit actionsChanged();
    emit changed();
}

// With no selection this answers the task kind, so listed() and shownActions() stay on the tasks
// until a note starts a selection.
QString MultiSelectScaffold::kind() const
{
    const std::optional<SelectionState> state = m_container.notifier(selectionStateProvider).stateOf(m_viewKey);
    return state && state->kind == u"note" ? QString::fromLatin1(kNoteSelectionKind)
                                           : QString::fromLatin1(kTaskSelectionKind);
}

const QStringList &MultiSelectScaffold::listed() const
{
    return kind() == u"note" ? m_orderedNoteIds : m_orderedIds;
}

// Answers a reference to a member; do not keep it across setNoteActions, which replaces that list.
const std::vector<BulkActionConfig> &MultiSelectScaffold::shownActions() const
{
    return kind() == u"note" ? m_noteActions : m_actions;
}

bool MultiSelectScaffold::selecting() const
{
    return m_container.read(isSelectingProvider(m_viewKey));
}

int MultiSelectScaffold::selectedCount() const
{
    return m_container.read(selectedCountProvider(m_viewKey));
}

QString MultiSelectScaffold::countText() const
{
    return QString::number(selectedCount()) + QStringLiteral(" selected");
}

// Looks at the listed ids, not at the count: with a, b and c listed, a selection of a, b, c and x
// gives "Deselect all", and a and b alone give "Select all". The empty list is tested apart
// because all_of is true for an empty range.
QString MultiSelectScaffold::selectAllLabel() const
{
    const QSet<QString> selected = m_container.read(selectedIdsProvider(m_viewKey));
    const QStringList &ids = listed();
    const bool all = !ids.isEmpty() && std::all_of(ids.begin(), ids.end(),
                                                   [&selected](const QString &id) { return selected.contains(id); });
    return all ? QStringLiteral("Deselect all") : QStringLiteral("Select all");
}

QStringList MultiSelectScaffold::selectedIds() const
{
    return selectedInOrder(m_container.read(selectedIdsProvider(m_viewKey)), listed());
}

bool MultiSelectScaffold::isSelected(const QString &id) const
{
    return m_container.read(isSelectedProvider(SelectedItemKey{m_viewKey, id}));
}

QVariantList MultiSelectScaffold::actions() const
{
    QVariantList list;
    for (const BulkActionConfig &config : shownActions())
        list << QVariantMap{{QStringLiteral("name"), config.name},
                            {QStringLiteral("label"), config.label},
                            {QStringLiteral("glyph"), materialIconTextNamed(config.icon)},
                            {QStringLiteral("destructive"), config.destructive}};
    return list;
}

void MultiSelectScaffold::select(const QString &id)
{
    softTick(m_container);
    m_container.notifier(selectionStateProvider).enter(m_viewKey, QString::fromLatin1(kTaskSelectionKind), id);
}

void MultiSelectScaffold::selectNote(const QString &id)
{
    if (!selectsNotes())
        return;
    softTick(m_container);
    m_container.notifier(selectionStateProvider).enter(m_viewKey, QString::fromLatin1(kNoteSelectionKind), id);
}

// An empty function tells the caller that notes cannot be selected here. The one returned may
// outlive the scaffold and then does nothing.
std::function<void()> MultiSelectScaffold::noteSelectionStarter(const QString &noteId)
{
    if (!selectsNotes())
        return {};
    return [self = QPointer<MultiSelectScaffold>(this), noteId] {
        if (self)
            self->selectNote(noteId);
    };
}

bool MultiSelectScaffold::click(const QString &id, int modifiers)
{
    return clickItem(id, QString::fromLatin1(kTaskSelectionKind), modifiers);
}

bool MultiSelectScaffold::clickNote(const QString &id, int modifiers)
{
    if (!selectsNotes())
        return false;
    return clickItem(id, QString::fromLatin1(kNoteSelectionKind), modifiers);
}

// False leaves the click to the caller, which happens just for an unmodified click while nothing
// is being selected. True means the click was used up here, even when it changed nothing.
bool MultiSelectScaffold::clickItem(const QString &id, const QString &kind, int modifiers)
{
    const auto held = Qt::KeyboardModifiers(modifiers);
    const bool modified = held & (Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier);
    SelectionController &selection = m_container.notifier(selectionStateProvider);
    if (!selecting()) {
        if (!modified)
            return false;
        selection.enter(m_viewKey, kind, id);
        return true;
    }
    // The selection holds one kind of item; the other kind's clicks do nothing meanwhile.
    if (this->kind() != kind)
        return true;
    // Tested ahead of the toggle, so Ctrl with Shift also selects a range. The range runs over
    // listed(), so the ids set there must be in the order shown.
    if (held & Qt::ShiftModifier) {
        selection.selectRange(m_viewKey, id, listed());
        return true;
    }
    if (!modified)
        softTick(m_container);
    selection.toggle(m_viewKey, id);
    return true;
}

void MultiSelectScaffold::exit()
{
    m_container.notifier(selectionStateProvider).exit(m_viewKey);
}

void MultiSelectScaffold::selectAll()
{
    m_container.notifier(selectionStateProvider).selectAll(m_viewKey, listed());
}

void MultiSelectScaffold::toggleSelectAll()
{
    // The decision rests on the label's text: the words here and in selectAllLabel must change
    // together, or the toggle would never deselect.
    if (selectAllLabel() == u"Deselect all")
        m_container.notifier(selectionStateProvider).deselectAll(m_viewKey);
    else
        selectAll();
}

void MultiSelectScaffold::runAction(const QString &name, const QRectF &anchor)
{
    const QStringList ids = selectedIds();
    if (ids.isEmpty() || m_busy)
        return;
    const std::vector<BulkActionConfig> &actions = shownActions();
    const auto config = std::find_if(actions.begin(), actions.end(),
                                     [&name](const BulkActionConfig &action) { return action.name == name; });
    if (config == actions.end())
        return;
    // Set before the handler is called, since a QCoro task starts running at the call itself. A
    // second runAction meanwhile stops at the m_busy check above.
    m_busy = true;
    emit changed();
    detach(runGuarded(QPointer<MultiSelectScaffold>(this),
                      config->handler(anchor, std::vector<QString>(ids.begin(), ids.end()))),
           QStringLiteral("MultiSelectBar"));
}

// The scaffold may be destroyed while the action waits, so it is reached through the guarded
// pointer. The busy flag is cleared on both ways out; otherwise one failed action would block all
// later ones. The failure is rethrown for detach to receive.
QCoro::Task<> MultiSelectScaffold::runGuarded(QPointer<MultiSelectScaffold> self, QCoro::Task<> action)
{
    try {
        co_await std::move(action);
    } catch (...) {
        if (self) {
            self->m_busy = false;
            emit self->changed();
        }
        throw;
    }
    if (self) {
        self->m_busy = false;
        emit self->changed();
    }
}

} // namespace quellory
