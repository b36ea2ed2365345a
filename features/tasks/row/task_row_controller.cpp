/*
 * Drives one task row: the host's task, options, context, extras and day are folded into m_view by
 * rebuild, while clicks, keys and renames become calls on the ports. A port may be unset, so it is
 * tested before it is called. Completing has two stages: the row looks completed at once, but the
 * run that does the work is held in m_pendingRun until the collapse has played, the row is
 * destroyed, or reduced motion skips the wait. The flags m_planning, m_completedLocally and
 * m_completionRan keep these stages apart.
 */
#include "features/tasks/public/task_row_controller.h"
#include "platform/router/entity_routes.h"
#include "core/types/entity_kind.h"
#include "platform/router/route_location.h"

#include "core/items/lists/task_days.h"
#include "features/tasks/row/row_glyphs.h"
#include "features/tasks/public/title_highlight.h"
#include "core/types/highlight_span.h"
#include "core/items/tokens/title_tokens.h"
#include "ui/theme/material_icons.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>

#include <chrono>

namespace quellory {
namespace {

using std::chrono::milliseconds;

} // namespace

const std::vector<RowHoverButton> &rowHoverButtons()
{
    static const std::vector<RowHoverButton> buttons{
        {RowHoverAction::setDueDate, QStringLiteral("Set due date"), RowFontGlyph::dueDate},
        {RowHoverAction::setPriority, QStringLiteral("Set priority"), RowFontGlyph::priority},
        {RowHoverAction::moveToLocation, QStringLiteral("Move to location"), RowFontGlyph::moveTo},
        {RowHoverAction::moreActions, QStringLiteral("More actions"), RowFontGlyph::moreActions},
    };
    return buttons;
}

TaskRowController::TaskRowController(Scheduler &scheduler, TaskRowPorts ports, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_ports(std::move(ports)), m_today(currentDay()),
      m_check(scheduler, false)
{
    m_check.onChanged = [this] { emit changed(); };
}

TaskRowController::~TaskRowController()
{
    // A row taken away mid-animation still completes its task: the wait was only for the motion.
    m_check.onChanged = nullptr;
    // An active timer means the run is still pending. It is cancelled before the run is called
    // here, so the work goes out once; the check's callback is cleared first so that it emits
    // nothing from a row being destroyed.
    if (m_runTimer.isActive()) {
        m_runTimer.cancel();
        runCompletionNow();
    }
}

void TaskRowController::setTask(Task task)
{
    // Must be read before m_task is replaced: an empty id means that no task has been set yet.
    const bool first = m_task.id.isEmpty();
    if (completionTakenBack(task)) {
        // Undone (the toast's Undo, another device): the row is open again and its check works.
        m_completedLocally = false;
        // These flags go back before the rebuild below, which would otherwise still see a locally
        // completed row and set the check again.
        m_completionRan = false;
        m_collapsing = m_collapsed = m_striking = m_flashing = false;
        m_check.reset(false);
    }
    m_task = std::move(task);
    // An update that arrives during a rename leaves the typed text alone.
    if (!m_renaming)
        m_rename.setTextWithMentions(m_task.title);
    // Uses the same inputs as the rebuild below, so that rebuild's setValue is given the value the
    // check already holds.
    if (first) // a row made checked shows the full check at once
        m_check.reset(buildTaskRowView(m_task, m_options, m_context ? &*m_context : nullptr, m_extras,
                                       m_completedLocally, m_active, m_today)
                          .checkValue);
    rebuild();
}

void TaskRowController::setOptions(TaskRowOptions options)
{
    // The host's hover ending under a press ends the press too.
    if (m_options.hoverOverride == true && options.hoverOverride == false)
        m_pressed = false;
    // Compared before the move below overwrites the old options; the list of hover buttons depends
    // on these two pickers.
    const bool pickersChanged = m_options.schedulePicker != options.schedulePicker ||
                                m_options.locationPicker != options.locationPicker;
    m_options = std::move(options);
    if (pickersChanged)
        emit hoverButtonsChanged();
    // Only the first options decide the entrance. Later calls may change the delay or the flag
    // without hiding the row again.
    if (!m_entranceSetUp) {
        m_entranceSetUp = true;
        setUpEntrance();
    }
    rebuild();
}

void TaskRowController::setUpEntrance()
{
    if (!m_options.animateEntrance)
        return;
    m_entered = false;
    // A negative delay counts as 0. The row stays not entered until the timer fires.
    m_entranceTimer = m_scheduler.singleShot(std::chrono::milliseconds(std::max(0, m_options.entranceDelayMs)), [this] {
        m_entered = true;
        emit changed();
    });
}

// A host sets the context and the day on every row of each pass; only a change redraws the row.
void TaskRowController::setListContext(std::optional<TaskRowListContext> context)
{
    if (context == m_context)
        return;
    m_context = std::move(context);
    rebuild();
}

void TaskRowController::setExtras(TaskRowExtras extras)
{
    m_extras = std::move(extras);
    rebuild();
}

void TaskRowController::setToday(QDate today)
{
    if (today == m_today)
        return;
    m_today = today;
    rebuild();
}

// Builds the whole view anew from the stored inputs, so a setter has to store its value before
// calling this. The check is set after the view because it takes its value from there, and changed
// goes out last, when both agree.
void TaskRowController::rebuild()
{
    m_view = buildTaskRowView(m_task, m_options, m_context ? &*m_context : nullptr, m_extras, m_completedLocally,
                              m_active, m_today);
    m_check.setValue(m_view.checkValue, m_reducedMotion);
    emit changed();
}

void TaskRowController::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    rebuild();
}

void TaskRowController::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    // No rebuild is needed, as the view does not depend on this; the next check change and the
    // next completion read it.
    m_reducedMotion = reduced;
    emit changed();
}

void TaskRowController::setCheckHovered(bool hovered)
{
    if (hovered == m_checkHovered)
        return;
    m_checkHovered = hovered;
    emit changed();
}

QString TaskRowController::dateGroupText() const
{
    // The summary stands in only when there is no due text; a row with both shows the due text.
    if (!m_view.recurrenceSummary.isEmpty() && m_view.dueText.isEmpty())
        return m_view.recurrenceSummary;
    return m_view.dueText;
}

QString TaskRowController::titleMarkup() const
{
    return mentionTitleMarkup(m_task.title, m_options.highlightText);
}

bool TaskRowController::hasHighlight() const
{
    return !highlightSpans(m_view.title, m_options.highlightText).isEmpty();
}

bool TaskRowController::showHoverButtons() const
{
    return rowHovered() && !m_options.completedView && !m_options.selectionMode && !m_renaming;
}

bool TaskRowController::offersHoverAction(RowHoverAction action) const
{
    // Only the two picker actions can be switched off by the options; the others are offered on
    // any row.
    switch (action) {
    case RowHoverAction::setDueDate:
        return m_options.schedulePicker;
    case RowHoverAction::moveToLocation:
        return m_options.locationPicker;
    case RowHoverAction::setPriority:
    case RowHoverAction::moreActions:
        break;
    }
    return true;
}

QVariantList TaskRowController::hoverButtonList() const
{
    QVariantList list;
    for (const RowHoverButton &button : rowHoverButtons()) {
        if (!offersHoverAction(button.action))
            continue;
        list.append(QVariantMap{{QStringLiteral("action"), int(button.action)},
                                {QStringLiteral("label"), button.label},
                                {QStringLiteral("glyph"), fontGlyphText(button.glyph)}});
    }
    return list;
}

QString TaskRowController::dueGlyph() const
{
    // Emphasis is set only for an open task due today or earlier, so the choice below is just
    // between overdue and due today.
    if (!m_view.dueEmphasis)
        return {};
    return fontGlyphText(m_view.dueColor == RowColor::overdue ? RowFontGlyph::overdue : RowFontGlyph::dueToday);
}

void TaskRowController::runHoverAction(int action, QRectF anchor)
{
    // The number comes in as a plain int, so it is checked before the cast. The test relies on
    // setDueDate being the first enumerator and moreActions the last; a new action has to go
    // between them.
    if (action < int(RowHoverAction::setDueDate) || action > int(RowHoverAction::moreActions))
        return;
    if (!offersHoverAction(RowHoverAction(action)))
        return;
    if (m_ports.hoverAction)
        m_ports.hoverAction(m_task, RowHoverAction(action), anchor);
}

bool TaskRowController::secondaryClick(QPointF windowPosition)
{
    if (m_options.selectionMode || !m_ports.contextMenu)
        return false;
    m_ports.contextMenu(m_task, windowPosition);
    return true;
}

bool TaskRowController::longPress(QRectF moreAnchor)
{
    // The longPress port has priority; without it the press opens the "More actions" menu through
    // hoverAction. False means that nothing handled the press.
    if (m_options.noLongPressMenu)
        return false;
    if (m_ports.longPress)
        m_ports.longPress(m_task);
    else if (m_ports.hoverAction)
        m_ports.hoverAction(m_task, RowHoverAction::moreActions, moreAnchor);
    else
        return false;
    return true;
}

QColor TaskRowController::locationBackground() const
{
    if (!hasLocationChip())
        return {};
    return m_view.locationChip->background;
}

void TaskRowController::setHovered(bool hovered)
{
    // A repeated "not hovered" still goes through while the row is pressed, because the press has
    // to be cleared with it. Other repeats change nothing and are dropped.
    if (hovered == m_hovered && (hovered || !m_pressed))
        return;
    m_hovered = hovered;
    if (!hovered)
        m_pressed = false;
    emit changed();
}

void TaskRowController::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    emit changed();
}

void TaskRowController::setRenameText(const QString &text)
{
    if (m_rename.setValue({text}))
        emit changed();
}

void TaskRowController::editRename(const QString &text, int selectionStart, int selectionEnd)
{
    if (m_rename.setValue({text, selectionStart, selectionEnd}))
        emit changed();
}

void TaskRowController::selectRename(const QString &text, int selectionStart, int selectionEnd)
{
    // A selection reported for other text than the current one is out of date, and taking it would
    // bring the old text back. As the text stays the same here, changed is not emitted.
    if (text != m_rename.text())
        return;
    m_rename.setValue({text, selectionStart, selectionEnd});
}

bool TaskRowController::tapCheck()
{
    const TimePoint now = m_scheduler.now();
    // Guards against a double tap undoing itself. The time is stored only for accepted taps, so
    // refused ones do not prolong the wait.
    if (m_lastCheckTap && now - *m_lastCheckTap < milliseconds(RowTiming::checkGuardMs))
        return false;
    m_lastCheckTap = now;
    if (m_options.selectionMode) {
        if (m_ports.tap)
            m_ports.tap(m_task);
        return true;
    }
    // The state before the tap picks the feedback and the direction; the sound is asked for only
    // when completing.
    const bool checked = m_view.checkValue;
    feedback(checkTapFeedback(checked), !checked);
    if (checked) {
        // The tap already played the soft tick.
        if (m_ports.reopen)
            m_ports.reopen(m_task);
        return true;
    }
    return completeFromRow();
}

void TaskRowController::tap()
{
    if (m_options.selectionMode) {
        if (m_ports.tap)
            m_ports.tap(m_task);
        return;
    }
    open();
}

QString taskRoutePath(const QString &taskId)
{
    // The fixed task views stand beside "/tasks/:id" in the route table.
    static const QStringList views{QStringLiteral("today"),    QStringLiteral("inbox"),
                                   QStringLiteral("tomorrow"), QStringLiteral("next7days"),
                                   QStringLiteral("someday"),  QStringLiteral("completed")};
    return itemRoutePath(u"/tasks", taskId, views);
}

void TaskRowController::open()
{
    if (m_ports.open)
        m_ports.open(m_task);
    else if (m_ports.navigate)
        m_ports.navigate(taskRoutePath(m_task.id));
}

void TaskRowController::toggleCompletion()
{
    // A row in the completed view is reopened even if its task has no completedAt. A row still
    // playing its completion has none either, but completeFromRow turns it away.
    if (!m_task.completedAt && !m_options.completedView) {
        completeFromRow();
        return;
    }
    feedback(HapticKind::soft, false);
    if (m_ports.reopen)
        m_ports.reopen(m_task);
}

bool TaskRowController::completeFromRow()
{
    // One completion at a time: m_planning covers the wait for the plan, m_completedLocally the
    // time after it. True means that a completion or its planning has begun.
    if (m_completedLocally || m_planning)
        return false;
    if (!m_ports.prepareCompletion) {
        // The port and the task are copied into the run, which may be called later, even from the
        // destructor, and must act on the task as it was when checked.
        const auto runPort = m_ports.runCompletion;
        const Task task = m_task;
        startCompletion([runPort, task] {
            if (runPort)
                runPort(task);
        });
        return true;
    }
    // The plan comes first: a cancelled subtasks question must leave the check as it was.
    m_planning = true;
    // The answer may come after the row is gone, so the callback holds a guarded pointer instead
    // of this.
    const QPointer<TaskRowController> self(this);
    m_ports.prepareCompletion(m_task, [self](std::optional<CompletionRun> run) {
        if (!self || !self->m_planning)
            return; // the row went away: nothing to show the completion on
        // Clearing the flag makes a second answer do nothing and lets the row be completed again
        // after a cancelled plan. An empty answer is such a cancel and leaves the check untouched.
        self->m_planning = false;
        if (run)
            self->startCompletion(std::move(*run));
    });
    return true;
}

void TaskRowController::startCompletion(CompletionRun run)
{
    // Set before the rebuild so that the check and the title colour change at once, ahead of the
    // actual work.
    m_completedLocally = true;
    rebuild();
    m_pendingRun = std::move(run);
    // Without motion there is nothing to wait for: the run goes out now, and the strike, flash and
    // collapse flags stay as they are.
    if (m_reducedMotion) {
        runCompletionNow();
        return;
    }
    playCompletionPhases();
}

void TaskRowController::playCompletionPhases()
{
    m_striking = true;
    m_flashing = true;
    m_burst.fire(m_reducedMotion);
    // The timers all start from this moment and are not chained, so strike, flash and collapse may
    // overlap. Changing one duration does not shift the others, except that the run waits for the
    // collapse delay plus the collapse itself.
    m_strikeTimer = m_scheduler.singleShot(milliseconds(RowTiming::strikeMs), [this] {
        m_striking = false;
        emit changed();
    });
    m_flashTimer = m_scheduler.singleShot(milliseconds(RowTiming::flashMs), [this] {
        m_flashing = false;
        emit changed();
    });
    m_collapseTimer = m_scheduler.singleShot(milliseconds(RowTiming::collapseDelayMs), [this] {
        m_collapsing = true;
        emit changed();
    });
    m_runTimer = m_scheduler.singleShot(milliseconds(RowTiming::collapseDelayMs + RowTiming::collapseMs), [this] {
        m_collapsing = false;
        m_collapsed = true;
        emit changed();
        // Comes last, after the row has reported itself collapsed, because the run may change the
        // list that holds this row.
        runCompletionNow();
    });
    emit changed();
}

void TaskRowController::runCompletionNow()
{
    if (!m_pendingRun)
        return;
    // The run is moved out first, so a nested call finds nothing pending and cannot repeat it.
    // m_completionRan is set before the call because the run may hand the row a new task at once,
    // and setTask needs the flag to recognise an undo.
    const CompletionRun run = std::exchange(m_pendingRun, nullptr);
    m_completionRan = true;
    run();
}

// An open copy that arrives while the animation still plays is merely the old state and must not
// uncheck the row; m_completionRan, still false then, tells it apart from an undo.
bool TaskRowController::completionTakenBack(const Task &next) const
{
    // The completion went out with the list changed at once, so the task shown open again afterwards
    // (even as the very copy it was before) was completed and taken back.
    return m_completedLocally && m_completionRan && !next.completedAt;
}

bool TaskRowController::keyPressed(int key, int modifiers, QPointF rowCentre)
{
    // While renaming, keys belong to the text field. False tells the caller that the key was not
    // used.
    if (m_renaming)
        return false;
    const bool selection = m_options.selectionMode;
    const RowKeyAction action = rowKeyAction(key, Qt::KeyboardModifiers(modifiers), true);
    if (selection) {
        // In selection mode both activate and toggle select the row through tap; other keys, such
        // as the one for remove, are left unhandled so that they cannot act on a single row.
        if (action != RowKeyAction::activate && action != RowKeyAction::toggle)
            return false;
        tap();
        return true;
    }
    switch (action) {
    case RowKeyAction::none:
        return false;
    case RowKeyAction::activate:
        open();
        return true;
    case RowKeyAction::toggle:
        toggleCompletion();
        return true;
    case RowKeyAction::remove:
        if (m_ports.remove)
            m_ports.remove(m_task);
        return true;
    case RowKeyAction::rename:
        if (!canRename())
            return false;
        startRename();
        return true;
    case RowKeyAction::contextMenu:
        // A negative coordinate means there is no place to open the menu; the key still counts as
        // handled.
        if (rowCentre.x() >= 0 && rowCentre.y() >= 0 && m_ports.contextMenu)
            m_ports.contextMenu(m_task, rowCentre);
        return true;
    case RowKeyAction::moveUp:
        if (m_ports.moveUp)
            m_ports.moveUp(m_task);
        return true;
    case RowKeyAction::moveDown:
        if (m_ports.moveDown)
            m_ports.moveDown(m_task);
        return true;
    }
    return false;
}

void TaskRowController::startRename()
{
    if (!canRename())
        return;
    m_renaming = true;
    m_rename.setTextWithMentions(m_task.title);
    // Sent before renameStarted, so bindings hear of the rename before anything reacts to its
    // start.
    emit changed();
    emit renameStarted();
}

void TaskRowController::saveRename()
{
    if (!m_renaming)
        return;
    // Compared as trimmed markup: with the title "Buy milk", typing " Buy milk " changes nothing
    // and ends as a cancel, as does an empty title. The rename port is not called then.
    const QString title = m_rename.markup().trimmed();
    if (title.isEmpty() || title == m_task.title) {
        cancelRename();
        return;
    }
    // Ended before the port is called, so that a task set in response refills the editor with the
    // new title.
    m_renaming = false;
    emit changed();
    if (m_ports.rename)
        m_ports.rename(m_task, title);
}

void TaskRowController::cancelRename()
{
    if (!m_renaming)
        return;
    m_renaming = false;
    // Drops the typed text, so the editor again holds the task's own title.
    m_rename.setTextWithMentions(m_task.title);
    emit changed();
}

bool TaskRowController::styledTitle() const
{
    return hasHighlight() || !titleMentions(m_task.title).empty();
}

QVariantMap TaskRowController::titleMention(int index) const
{
    // The index counts the mentions in the order titleMentions gives; openTitleMention builds the
    // same list, so one index means the same mention in both. An index out of range gives an empty
    // map.
    const std::vector<TitleTokenSpan> mentions = titleMentions(m_task.title);
    if (index < 0 || std::size_t(index) >= mentions.size())
        return {};
    const TitleTokenSpan &mention = mentions[std::size_t(index)];
    return {{QStringLiteral("name"), mention.label},
            {QStringLiteral("kindLabel"), resultKindLabel(mention.entityKind)},
            {QStringLiteral("kindGlyph"), materialIconText(int(entityKindIcon(mention.entityKind).codePoint))},
            {QStringLiteral("kindColor"), QColor::fromRgba(entityKindColor(mention.entityKind).argb)}};
}

void TaskRowController::openTitleMention(int index)
{
    // While rows are being selected a click anywhere on the row selects it.
    if (m_options.selectionMode) {
        tap();
        return;
    }
    const std::vector<TitleTokenSpan> mentions = titleMentions(m_task.title);
    if (index < 0 || std::size_t(index) >= mentions.size())
        return;
    const TitleTokenSpan &mention = mentions[std::size_t(index)];
    const auto route = entityRoutePath(mention.entityKind, mention.entityId);
    // A mention without a route does nothing and gives no feedback either.
    if (!route)
        return;
    feedback(HapticKind::soft, false);
    if (m_ports.navigate)
        m_ports.navigate(*route);
}

void TaskRowController::openLocation()
{
    if (!hasLocationChip())
        return;
    feedback(HapticKind::soft, false);
    if (m_ports.navigate)
        m_ports.navigate(m_view.locationChip->route);
}

QVariantList TaskRowController::burstDots(double t, double size, const QColor &color) const
{
    QVariantList dots;
    // The dots are copied into maps so that QML can read their values by name.
    for (const BurstDot &dot : m_burst.dotsAt(t, size, color)) {
        dots.append(QVariantMap{{QStringLiteral("x"), dot.centre.x()},
                                {QStringLiteral("y"), dot.centre.y()},
                                {QStringLiteral("radius"), dot.radius},
                                {QStringLiteral("color"), dot.color}});
    }
    return dots;
}

QVariantList TaskRowController::checkMarkPoints(double size, double progress) const
{
    QVariantList points;
    for (const QPointF &point : checkMarkPolyline(size, progress))
        points.append(QVariantMap{{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}});
    return points;
}

void TaskRowController::feedback(HapticKind kind, bool withSound)
{
    if (m_ports.feedback)
        m_ports.feedback(kind, withSound);
}

} // namespace quellory
