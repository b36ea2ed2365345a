#pragma once

// What the notes list binds its rows' grips and drop slots to: its groups (pinned notes, then the
// others), each reordered only within itself; a drop or an Alt+arrow move goes through the drop
// coordinator and the note changes.

#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_descriptor.h"
#include "features/tasks/public/drag_drop.h"
#include "features/tasks/public/list_drag_controller.h"
#include "platform/providers/providers.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

struct NoteDragGroup {
    QString key;
    DecodedList<Note> notes; // display order
};

class NoteListDragController final : public quellory::ListDragController {
    Q_OBJECT

public:
    // `listKey` is the list's sort scope ("notes").
    NoteListDragController(ProviderContainer &container, QString listKey, QObject *parent = nullptr);
    ~NoteListDragController() override;

    void setGroups(std::vector<NoteDragGroup> groups);
    // Whether the list takes drags and moves now (not in selection mode); always when unset.
    void setEnabledWhen(std::function<bool()> enabled);

    bool dragging() const override;
    QString draggedId() const override;
    void startDrag(const QString &noteId, qreal width, qreal height) override;
    void endDrag() override;
    bool accepts(const QString &groupKey, int index) const override;
    void dropAt(const QString &groupKey, int index) override;
    bool canMove(const QString &noteId, int step) const override;
    void move(const QString &noteId, int step) override;

private:
    const NoteDragGroup *groupOf(const QString &key) const;
    const NoteDragGroup *groupHolding(const QString &noteId, int *row) const;
    std::optional<ReorderTo> reorderFor(const DragPayload &payload, const NoteDragGroup &group,
                                        int index) const;
    void carryOut(ReorderTo action, const Note &note, const NoteDragGroup &group);
    bool enabled() const;

    ProviderContainer &m_container;
    QString m_listKey;
    std::function<bool()> m_enabled;
    std::vector<NoteDragGroup> m_groups;
    std::shared_ptr<void> m_watch;
};

} // namespace quellory
