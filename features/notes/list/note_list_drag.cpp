/*
 * Lets a note row be dragged, or moved one step, inside a grouped list and turns the result into a
 * reorder. Rows and indexes are looked up in the groups last given to setGroups, while the drag
 * itself lives in the container's session provider. Drops and one-step moves share one path:
 * reorderFor decides on the action and carryOut hands it to the drop coordinator. An index names a
 * gap between rows, counted with the moved note still in its place.
 */
#include "features/notes/public/note_list_drag.h"

#include "features/notes/public/note_mutations.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "features/tasks/public/drop_coordinator.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "ui/audio/audio_providers.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

QStringList idsOf(const DecodedList<Note> &notes)
{
    QStringList ids;
    for (const auto &note : notes)
        ids << note->id;
    return ids;
}

// Copies the notes themselves, so that a drop still running does not depend on m_groups, which
// setGroups may replace meanwhile.
std::vector<Note> copiesOf(const DecodedList<Note> &notes)
{
    std::vector<Note> copies;
    copies.reserve(notes.size());
    for (const auto &note : notes)
        copies.push_back(*note);
    return copies;
}

} // namespace

NoteListDragController::NoteListDragController(ProviderContainer &container, QString listKey, QObject *parent)
    : ListDragController(parent), m_container(container), m_listKey(std::move(listKey))
{
    // The signal follows every session change, drags of other kinds of item included, so a
    // listener has to read dragging() again.
    m_watch = holdSubscription(m_container.listen(
        dragSessionProvider, [this](const auto &, const auto &) { emit draggingChanged(); }));
}

NoteListDragController::~NoteListDragController() = default;

void NoteListDragController::setGroups(std::vector<NoteDragGroup> groups)
{
    m_groups = std::move(groups);
}

void NoteListDragController::setEnabledWhen(std::function<bool()> enabled)
{
    m_enabled = std::move(enabled);
}

bool NoteListDragController::enabled() const
{
    // With no condition set, dragging is enabled.
    return !m_enabled || m_enabled();
}

bool NoteListDragController::dragging() const
{
    const auto session = m_container.read(dragSessionProvider);
    // The session belongs to the container, so a note drag begun in another list counts here too.
    return session && session->payload == DragPayloadKind::note;
}

QString NoteListDragController::draggedId() const
{
    // dragging() has to come first: it proves there is a session to dereference.
    return dragging() ? m_container.read(dragSessionProvider)->itemId : QString();
}

void NoteListDragController::startDrag(const QString &noteId, qreal width, qreal height)
{
    int row = 0;
    // `row` means something only when a group is returned, so the null check below must stay ahead
    // of its use.
    const NoteDragGroup *group = groupHolding(noteId, &row);
    if (!enabled() || !group)
        return;
    // The tick is optional, and comes after the checks so that a refused drag gives none.
    if (const auto &tick = m_container.read(hapticsProvider).selection)
        tick();
    // A row never laid out drags with the default size.
    const QSizeF size = width > 0 && height > 0 ? QSizeF(width, height) : QSizeF(kRowDragWidth, 0);
    const DragPayload payload = notePayload(*group->notes[std::size_t(row)], size);
    startDragSession(m_container, payload, payload.source.size);
}

void NoteListDragController::endDrag()
{
    endDragSession(m_container);
}

const NoteDragGroup *NoteListDragController::groupOf(const QString &key) const
{
    for (const NoteDragGroup &group : m_groups) {
        if (group.key == key)
            return &group;
    }
    return nullptr;
}

// Finds the first group holding the note and writes its position to `row`; without a match `row`
// keeps the caller's value.
const NoteDragGroup *NoteListDragController::groupHolding(const QString &noteId, int *row) const
{
    for (const NoteDragGroup &group : m_groups) {
        for (std::size_t i = 0; i < group.notes.size(); ++i) {
            if (group.notes[i]->id == noteId) {
                *row = int(i);
                return &group;
            }
        }
    }
    return nullptr;
}

// Asks the shared drop rules what a drop in this gap would do and keeps the answer only if it is a
// reorder. Gives none when the list is disabled, the payload is not a note, or the rules choose
// nothing or another action.
std::optional<ReorderTo> NoteListDragController::reorderFor(const DragPayload &payload,
                                                            const NoteDragGroup &group, int index) const
{
    if (!enabled() || !std::holds_alternative<NoteDrag>(payload.item))
        return std::nullopt;
    const std::optional<DropAction> action =
        dropActionFor(payload, ListPositionTarget{m_listKey, index, idsOf(group.notes)});
    const auto *reorder = action ? std::get_if<ReorderTo>(&*action) : nullptr;
    return reorder ? std::optional(*reorder) : std::nullopt;
}

// Uses the same decision as dropAt, so a gap shown as accepting is one where the drop is carried
// out.
bool NoteListDragController::accepts(const QString &groupKey, int index) const
{
    const NoteDragGroup *group = groupOf(groupKey);
    const std::optional<DragPayload> payload = currentDragPayload(m_container);
    return group && payload && reorderFor(*payload, *group, index).has_value();
}

void NoteListDragController::carryOut(ReorderTo action, const Note &note, const NoteDragGroup &group)
{
    // The callbacks below capture this pointer and not the controller, so they stay usable if the
    // list closes while the drop runs. The container must outlive them.
    ProviderContainer *container = &m_container;
    NoteListDrop drop{m_listKey, copiesOf(group.notes), {}, {}, {}};
    // Groups are told apart by address, so `group` must refer into m_groups; a copy would be
    // listed among the others as well.
    for (const NoteDragGroup &shown : m_groups) {
        if (&shown != &group)
            drop.others.push_back(copiesOf(shown.notes));
    }
    drop.moveTo = [container](Note moved, int index, std::vector<Note> displayed) {
        return container->notifier(noteMutationsProvider)
            .moveNoteTo(std::move(moved), index, std::move(displayed));
    };
    drop.renumber = [container](std::vector<Note> ordered) {
        return container->notifier(noteMutationsProvider).reorderNotes(std::move(ordered));
    };
    ErrorSnackbarTargets snackbar;
    snackbar.context = [container] { return &container->notifier(toastControllerProvider); };
    // The drop is not awaited: carryOut returns while it may still be running.
    detach(container->notifier(dropCoordinatorProvider)
               .handleNoteDrop(std::move(snackbar), action, note, std::move(drop)),
           QStringLiteral("DropCoordinator"));
}

void NoteListDragController::dropAt(const QString &groupKey, int index)
{
    const NoteDragGroup *group = groupOf(groupKey);
    // The payload comes from the current session, so dropAt has to run before endDrag.
    const std::optional<DragPayload> payload = currentDragPayload(m_container);
    const auto *dragged = payload ? std::get_if<NoteDrag>(&payload->item) : nullptr;
    if (!group || !dragged)
        return;
    if (const std::optional<ReorderTo> action = reorderFor(*payload, *group, index))
        carryOut(*action, dragged->note, *group);
}

// A step other than -1 or 1 is refused, as move() looks only at its sign. In a group of three, row
// 2 with step 1 gives 3, past the last row, and is refused too.
bool NoteListDragController::canMove(const QString &noteId, int step) const
{
    int row = 0;
    const NoteDragGroup *group = groupHolding(noteId, &row);
    return enabled() && group && (step == -1 || step == 1) && row + step >= 0 &&
           row + step < int(group->notes.size());
}

// Needs no drag session, since the payload is built from the note on the spot. Row 1 moves up into
// gap 0 and down into gap 3; gap 2 is the note's own lower edge and would leave it where it is.
void NoteListDragController::move(const QString &noteId, int step)
{
    if (!canMove(noteId, step))
        return;
    int row = 0;
    const NoteDragGroup *group = groupHolding(noteId, &row);
    const Note note = *group->notes[std::size_t(row)];
    // Up inserts before the row above; down after the row below (gaps count the note still in place).
    if (const std::optional<ReorderTo> action =
            reorderFor(notePayload(note, {}), *group, step < 0 ? row - 1 : row + 2))
        carryOut(*action, note, *group);
}

} // namespace quellory
