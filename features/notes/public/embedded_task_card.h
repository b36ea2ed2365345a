#pragma once

// The task block of a note: one line with the task's check, its title and an arrow to open it,
// following the task as it changes elsewhere (completed in a list, renamed in its detail). The node
// keeps only the task's identifier ("task_id") and a copy of its title ("title"), shown while the
// task is not known; the card never writes to its node.

#include "core/model/tasks_notes.h"
#include "features/editor/public/editor_block_binding.h"
#include "ui/actions/composer_tags.h"
#include "platform/providers/async_value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class ProviderContainer;

// What a task block shows, from its stored title and the lookup of its task.
struct EmbeddedTaskLook {
    // The task's title once known, else the stored one, as plain text; "Untitled task" when empty.
    QString title;
    bool completed = false;
    // The lookup ended and found no task (a deleted one).
    bool missing = false;
    // The task is known: only then can it be completed, reopened or opened.
    bool canAct = false;

    bool muted() const { return completed || missing; }
    // "Task: " or "Deleted task: " and the title.
    QString accessibleName() const;
    friend bool operator==(const EmbeddedTaskLook &, const EmbeddedTaskLook &) = default;
};
// A lookup still loading, or failed, is one without a value: the stored title, nothing to act on.
EmbeddedTaskLook embeddedTaskLook(const QString &storedTitle, const AsyncValue<std::optional<Task>> &lookup);

// What the task cards of one editor act through.
class EmbeddedTaskCards : public QObject {
    Q_OBJECT

public:
    struct Actions {
        // Completes an open task (asking first about open subtasks), reopens a completed one.
        std::function<void(const Task &task)> toggle;
        // Shows the task's detail.
        std::function<void(const QString &taskId)> open;
    };

    EmbeddedTaskCards(ProviderContainer &container, Actions actions, QObject *parent = nullptr);

    ProviderContainer &container() const { return m_container; }
    const Actions &actions() const { return m_actions; }

private:
    ProviderContainer &m_container;
    Actions m_actions;
};

// A screen of the window shown while `alive` holds (and the window's providers live); its errors
// are error toasts.
class AliveScreen final : public ScreenContext {
public:
    AliveScreen(ProviderContainer &container, std::shared_ptr<bool> alive);
    bool isShown() const override;
    void showErrorToast(const QString &message) override;

private:
    ProviderContainer &m_container;
    std::shared_ptr<bool> m_alive;
};

// The task cards of an editor of this window (`parent` owns them): a card's check completes or
// reopens its task with the window's task actions, its arrow opens the task through `openItem`.
EmbeddedTaskCards *windowTaskCards(ProviderContainer &container,
                                   std::function<bool(const QString &kind, const QString &id)> openItem,
                                   QObject *parent);

// The same, for an editor whose host has no item opener of its own (a task's description, a
// version's preview): a card's arrow opens its task as the window opens tasks (openTaskProvider).
EmbeddedTaskCards *containerTaskCards(ProviderContainer &container, QObject *parent);

// One task block shown in an editor, for its view: reads its node after every transaction and its
// task from embeddedTaskProvider whenever that changes.
class EmbeddedTaskCard : public quellory::EditorBlockBinding {
    Q_OBJECT
    Q_PROPERTY(quellory::EmbeddedTaskCards *cards READ cards WRITE setCards NOTIFY bindingChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool completed READ completed NOTIFY changed)
    Q_PROPERTY(bool missing READ missing NOTIFY changed)
    Q_PROPERTY(bool muted READ muted NOTIFY changed)
    Q_PROPERTY(bool canOpen READ canOpen NOTIFY changed)
    // The check reacts: the task is known and the editor is not read-only.
    Q_PROPERTY(bool canToggle READ canToggle NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

public:
    explicit EmbeddedTaskCard(QObject *parent = nullptr);
    ~EmbeddedTaskCard() override;

    EmbeddedTaskCards *cards() const { return m_cards; }
    void setCards(EmbeddedTaskCards *cards);
    const EmbeddedTaskLook &look() const { return m_look; }
    QString title() const { return m_look.title; }
    bool completed() const { return m_look.completed; }
    bool missing() const { return m_look.missing; }
    bool muted() const { return m_look.muted(); }
    bool canOpen() const { return m_look.canAct && m_cards; }
    bool canToggle() const { return canOpen() && viewEditable(); }
    QString accessibleName() const { return m_look.accessibleName(); }

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void open();

protected:
    void refresh() override;

private:
    void watch();
    void showLookup();

    QPointer<EmbeddedTaskCards> m_cards;
    QString m_taskId;
    QString m_storedTitle;
    QString m_watchedId;
    std::shared_ptr<void> m_watch;
    AsyncValue<std::optional<Task>> m_lookup;
    EmbeddedTaskLook m_look;
};

} // namespace quellory
