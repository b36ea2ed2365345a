#pragma once

// A list in selection mode: the bar's actions for the selected tasks (bulkActionConfigsFor) and the
// view model a selectable list and its bar bind to (MultiSelectScaffold). The rules live in the
// selection store; this is what the screen shows of it and the way clicks and keys reach it.

#include "features/tasks/bulk/bulk_action_handlers.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

using PaletteSource = std::function<const AppPalette *()>;

// One button of the selection bar.
struct BulkActionConfig {
    QString name;
    // A Material icon name.
    QString icon;
    QString label;
    bool destructive = false;
    std::function<QCoro::Task<>(MenuAnchor anchor, std::vector<QString> ids)> handler;
};

// "Reopen" on the completed view, else "Complete"; then "Move", "Set priority", "Set due date" and
// the destructive "Delete".
std::vector<BulkActionConfig> bulkActionConfigsFor(ProviderContainer *container, PaletteSource palette,
                                                   QString viewKey, bool completedView);

class MultiSelectScaffold : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString viewKey READ viewKey CONSTANT)
    Q_PROPERTY(bool selecting READ selecting NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    // "3 selected".
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // "Deselect all" when every listed item is selected, else "Select all".
    Q_PROPERTY(QString selectAllLabel READ selectAllLabel NOTIFY changed)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY changed)
    // An action runs: the bar shows "Processing…".
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // Each a map of name, label, glyph (icon font text) and destructive: the note entries while
    // notes are selected, else the task ones. Told only when the entries change, so the bar keeps
    // its buttons while the list and the selection change.
    Q_PROPERTY(QVariantList actions READ actions NOTIFY actionsChanged)
    // "note" while notes are selected, else "task".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    // The list offers its notes for selection too.
    Q_PROPERTY(bool selectsNotes READ selectsNotes NOTIFY changed)
    // Grows with every change of the selection, for bindings that ask isSelected.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    MultiSelectScaffold(ProviderContainer &container, QString viewKey, bool completedView,
                        QObject *parent = nullptr);
    ~MultiSelectScaffold() override;

    void setPaletteSource(PaletteSource source) { m_palette = std::move(source); }
    // The items the list shows, in order: select-all and ranges follow it.
    void setOrderedIds(QStringList ids);
    const QStringList &orderedIds() const { return m_orderedIds; }
    // The notes the list shows, in order, and the bar's entries while they are selected; a list
    // without note entries selects no notes.
    void setOrderedNoteIds(QStringList ids);
    void setNoteActions(std::vector<BulkActionConfig> actions);
    QString kind() const;
    bool selectsNotes() const { return !m_noteActions.empty(); }

    QString viewKey() const { return m_viewKey; }
    bool selecting() const;
    int selectedCount() const;
    QString countText() const;
    QString selectAllLabel() const;
    QStringList selectedIds() const;
    bool busy() const { return m_busy; }
    QVariantList actions() const;
    int revision() const { return m_revision; }
    Q_INVOKABLE bool isSelected(const QString &id) const;

    // The row's "select": haptic feedback, then selection mode with only this item.
    Q_INVOKABLE void select(const QString &id);
    // The same for a note, where the list selects notes.
    Q_INVOKABLE void selectNote(const QString &id);
    // A note row menu's "Select" for the note: empty where the list selects no notes.
    std::function<void()> noteSelectionStarter(const QString &noteId);
    // A click on an item: `modifiers` are Qt::KeyboardModifiers. Answers whether selection took it
    // (the item's own click then does nothing).
    Q_INVOKABLE bool click(const QString &id, int modifiers);
    // The same for a note; while tasks are selected a note takes no part (and the other way round).
    Q_INVOKABLE bool clickNote(const QString &id, int modifiers);
    Q_INVOKABLE void exit();
    Q_INVOKABLE void selectAll();
    // The bar's text button: "Select all" or "Deselect all".
    Q_INVOKABLE void toggleSelectAll();
    // Runs the named action for the selection; `anchor` is the pressed button in window coordinates.
    Q_INVOKABLE void runAction(const QString &name, const QRectF &anchor);

signals:
    void changed();
    void actionsChanged();

private:
    bool clickItem(const QString &id, const QString &kind, int modifiers);
    // The listed items and the bar's entries of the kind being selected.
    const QStringList &listed() const;
    const std::vector<BulkActionConfig> &shownActions() const;
    static QCoro::Task<> runGuarded(QPointer<MultiSelectScaffold> self, QCoro::Task<> action);

    ProviderContainer &m_container;
    QString m_viewKey;
    QStringList m_orderedIds;
    std::vector<BulkActionConfig> m_actions;
    QStringList m_orderedNoteIds;
    std::vector<BulkActionConfig> m_noteActions;
    PaletteSource m_palette;
    bool m_busy = false;
    int m_revision = 0;
    // Whether the bar shows the note entries (notes are selected).
    bool m_showsNoteActions = false;
    std::shared_ptr<void> m_watch;
};

} // namespace quellory
