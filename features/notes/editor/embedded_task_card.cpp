/*
 * Keeps the card of a task block in step with the live task and carries out its actions. A refresh
 * reads the task id and the stored title from the block, watches the task under that id and
 * combines both into the look that is shown; later changes of the task arrive through the
 * subscription and rebuild the look without touching the block. Toggling and opening go through
 * the actions of a shared EmbeddedTaskCards, which the functions at the end put together for a
 * window or for a bare container.
 */
#include "features/notes/public/embedded_task_card.h"

#include "features/editor/public/stored_document.h"
#include "features/tasks/public/task_detail_providers.h"
#include "features/tasks/public/task_row_actions.h"
#include "features/tasks/public/task_row_host.h"
#include "platform/async/detach.h"
#include "ui/toast/toast_controller.h"
#include "ui/mentions/mention_spans.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/editor/node.h"
#include "platform/json/json.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/provider_container.h"

namespace quellory {

QString EmbeddedTaskLook::accessibleName() const
{
    return (missing ? QStringLiteral("Deleted task: ") : QStringLiteral("Task: ")) + title;
}

// Tells three cases apart. While loading or after an error, the stored title is shown, the task is
// not called missing and it cannot be acted on. A finished lookup without a task means missing,
// again with the stored title. A found task supplies its own title and completion.
EmbeddedTaskLook embeddedTaskLook(const QString &storedTitle, const AsyncValue<std::optional<Task>> &lookup)
{
    EmbeddedTaskLook look;
    const std::optional<Task> *found = lookup.hasError() ? nullptr : lookup.valueOrNull();
    const Task *task = found && *found ? &**found : nullptr;
    look.canAct = task != nullptr;
    look.missing = found && !*found;
    look.completed = task && task->completedAt.has_value();
    look.title = withLoneSurrogatesReplaced(plainTextFromMentionMarkup(task ? task->title : storedTitle));
    // Checked after the markup is reduced to plain text, so a title that comes out empty gets the
    // fallback too.
    if (look.title.isEmpty())
        look.title = QStringLiteral("Untitled task");
    return look;
}

EmbeddedTaskCards::EmbeddedTaskCards(ProviderContainer &container, Actions actions, QObject *parent)
    : QObject(parent), m_container(container), m_actions(std::move(actions))
{
}

EmbeddedTaskCard::EmbeddedTaskCard(QObject *parent) : EditorBlockBinding(parent) {}

EmbeddedTaskCard::~EmbeddedTaskCard() = default;

void EmbeddedTaskCard::setCards(EmbeddedTaskCards *cards)
{
    if (m_cards == cards)
        return;
    m_cards = cards;
    // Forgetting the watched id makes watch() subscribe again through the new container even when
    // the task id is unchanged.
    m_watchedId.clear();
    emit bindingChanged();
    refresh();
}

void EmbeddedTaskCard::refresh()
{
    const editor::Node *block = node();
    // Cleared first, so a block of another type, or one whose data holds no strings, leaves no
    // values of the previous block behind.
    m_taskId.clear();
    m_storedTitle.clear();
    if (block && block->type() == BlockTypes::task) {
        const Json &data = block->data();
        if (const auto id = data.find("task_id"); id != data.end() && id->is_string())
            m_taskId = jsonString(*id);
        if (const auto title = data.find("title"); title != data.end() && title->is_string())
            m_storedTitle = jsonString(*title);
    }
    // Before showLookup(), so the look is never built from the lookup of the previous task id.
    watch();
    showLookup();
}

void EmbeddedTaskCard::watch()
{
    // Without cards there is an id but no subscription, so the next refresh tries again instead of
    // stopping here.
    if (m_watchedId == m_taskId && (m_watch || m_taskId.isEmpty()))
        return;
    m_watchedId = m_taskId;
    m_watch.reset();
    m_lookup = {};
    if (!m_cards || m_taskId.isEmpty())
        return;
    ProviderContainer &container = m_cards->container();
    const auto provider = embeddedTaskProvider(m_taskId);
    m_watch = holdSubscription(container.listen(provider, [this](const auto &, const auto &next) {
        m_lookup = next;
        showLookup();
    }));
    // Takes the value that is already there; the listener brings the later ones. refresh() shows
    // it right after.
    m_lookup = container.read(provider);
}

void EmbeddedTaskCard::showLookup()
{
    m_look = embeddedTaskLook(m_storedTitle, m_lookup);
    emit changed();
}

void EmbeddedTaskCard::toggle()
{
    const std::optional<Task> *found = m_lookup.valueOrNull();
    if (!canToggle() || !found || !*found || !m_cards->actions().toggle)
        return;
    m_cards->actions().toggle(**found);
}

void EmbeddedTaskCard::open()
{
    if (canOpen() && m_cards->actions().open)
        m_cards->actions().open(m_taskId);
}

AliveScreen::AliveScreen(ProviderContainer &container, std::shared_ptr<bool> alive)
    : m_container(container), m_alive(std::move(alive))
{
}

// The flag is tested first: the container is held by reference and is not touched once the cards
// are gone.
bool AliveScreen::isShown() const
{
    return *m_alive && !m_container.isDisposed();
}

void AliveScreen::showErrorToast(const QString &message)
{
    // The qualified name reaches the free function; the bare one would find this method.
    quellory::showErrorToast(m_container.notifier(toastControllerProvider), message);
}

EmbeddedTaskCards *windowTaskCards(ProviderContainer &container,
                                   std::function<bool(const QString &kind, const QString &id)> openItem,
                                   QObject *parent)
{
    // Shared by the screen and the destroyed handler below. An unfinished toggle can outlive the
    // cards, as it holds the screen through its context, and then finds isShown() false.
    const auto alive = std::make_shared<bool>(true);
    const std::shared_ptr<ScreenContext> screen = std::make_shared<AliveScreen>(container, alive);
    EmbeddedTaskCards::Actions actions;
    actions.toggle = [&container, screen](const Task &task) {
        const TaskActionContext context{&container, screen, {}, &AppPalette::light(), snackbarTargetsOf(&container)};
        // A task with a completion time is reopened, any other is completed. The work is detached,
        // so the click does not wait for it.
        detach(task.completedAt ? reopenFromRow(context, task) : completeFromRow(context, task),
               QStringLiteral("EmbeddedTaskCard.toggle"));
    };
    actions.open = [openItem = std::move(openItem)](const QString &taskId) {
        if (openItem)
            openItem(QStringLiteral("task"), taskId);
    };
    auto *cards = new EmbeddedTaskCards(container, std::move(actions), parent);
    QObject::connect(cards, &QObject::destroyed, [alive] { *alive = false; });
    return cards;
}

EmbeddedTaskCards *containerTaskCards(ProviderContainer &container, QObject *parent)
{
    return windowTaskCards(
        container,
        [&container](const QString &, const QString &taskId) {
            // Read at each click, so the opener in force at that moment is used. The kind is
            // ignored because the cards pass only "task".
            const OpenTask open = container.read(openTaskProvider);
            if (open)
                open(taskId);
            return bool(open);
        },
        parent);
}

} // namespace quellory
