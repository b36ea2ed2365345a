#pragma once

// The state of one task row for its QML view: what it shows (TaskRowView), its hover, press and
// rename state, its keys, and the completion sequence on the scheduler: the check flips at once, the
// strike-through, flash, burst and collapse follow, and the service is reached after the collapse
// (at once under reduced motion). A second tap on the check within 1.5 s is ignored.

#include "features/tasks/row/check_animation.h"
#include "ui/controls/row_keys.h"
#include "features/tasks/public/task_row_view.h"
#include "core/items/tokens/mention_title_controller.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>

#include <functional>
#include <optional>

namespace quellory {

// The four buttons a hovered row shows, in order; each opens its picker or menu at its own button.
enum class RowHoverAction { setDueDate, setPriority, moveToLocation, moreActions };

struct RowHoverButton {
    RowHoverAction action;
    QString label;
    char32_t glyph;
};
const std::vector<RowHoverButton> &rowHoverButtons();

// The completion a plan hands back to the row: run once, after the row's motion (at once under
// reduced motion, or when the row goes away first).
using CompletionRun = std::function<void()>;
// The plan's answer: the run, or none to leave the row as it was (a cancelled question, a
// completion already in flight). Called once, possibly later than the tap.
using CompletionDecision = std::function<void(std::optional<CompletionRun>)>;

// What the row asks of the rest of the application. Absent entries do nothing, except `open`, which
// falls back to `navigate` with "/tasks/" + id.
struct TaskRowPorts {
    std::function<void(const Task &)> open;
    // Selection mode: the host's tap handler (toggles selection).
    std::function<void(const Task &)> tap;
    // Plans the completion before the check moves (it may ask about open subtasks first) and answers
    // through the decision; the check flips only on a run. When set, `runCompletion` is not used.
    std::function<void(const Task &, CompletionDecision)> prepareCompletion;
    // Without a plan port: runs the completion (service call, toast, undo); called once per completion.
    std::function<void(const Task &)> runCompletion;
    std::function<void(const Task &)> reopen;
    std::function<void(const Task &, const QString &newTitle)> rename;
    std::function<void(const Task &)> remove;
    std::function<void(const Task &, QPointF windowPosition)> contextMenu;
    std::function<void(const Task &)> moveUp;
    std::function<void(const Task &)> moveDown;
    std::function<void(const QString &route)> navigate;
    // The confirm tick (with the completion sound when asked) or the soft tick.
    std::function<void(HapticKind, bool withSound)> feedback;
    // A hover button (or the due chip, as "Set due date"): the picker or menu at `anchor` (window coordinates).
    std::function<void(const Task &, RowHoverAction, QRectF anchor)> hoverAction;
    // The host's long-press handler; absent: the action menu at the "More actions" anchor.
    std::function<void(const Task &)> longPress;
};

namespace RowTiming {
inline constexpr int entranceMs = 250;
inline constexpr int strikeMs = 120;
inline constexpr int flashMs = 300;
inline constexpr int collapseDelayMs = 320;
inline constexpr int collapseMs = 180;
inline constexpr int checkGuardMs = 1500;
} // namespace RowTiming

// "/tasks/" and the id as one segment; an id named like one of the fixed task views still opens the task.
QString taskRoutePath(const QString &taskId);

class TaskRowController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString taskId READ taskId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString titleColor READ titleColor NOTIFY changed)
    Q_PROPERTY(bool titleStruck READ titleStruck NOTIFY changed)
    Q_PROPERTY(QString highlightText READ highlightText NOTIFY changed)
    // The title as styled text with the highlight text marked; plain escaped title without one.
    Q_PROPERTY(QString titleMarkup READ titleMarkup NOTIFY changed)
    Q_PROPERTY(bool hasHighlight READ hasHighlight NOTIFY changed)
    // The title needs its styled form: it has a highlight or mentions. A mention with a page is a
    // link named by its index, for `titleMention` and `openTitleMention`.
    Q_PROPERTY(bool styledTitle READ styledTitle NOTIFY changed)
    Q_PROPERTY(bool completedView READ completedView NOTIFY changed)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY changed)
    Q_PROPERTY(bool selected READ selected NOTIFY changed)
    Q_PROPERTY(bool leadingGutter READ leadingGutter NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY changed)
    Q_PROPERTY(QString semanticsLabel READ semanticsLabel NOTIFY changed)
    // What the task announces when shown as a board card.
    Q_PROPERTY(QString cardLabel READ cardLabel NOTIFY changed)
    Q_PROPERTY(QString cardHint READ cardHint NOTIFY changed)
    // Check
    Q_PROPERTY(bool checkValue READ checkValue NOTIFY changed)
    Q_PROPERTY(QString ringColor READ ringColor NOTIFY changed)
    Q_PROPERTY(double ringStroke READ ringStroke NOTIFY changed)
    Q_PROPERTY(QString burstColor READ burstColor NOTIFY changed)
    Q_PROPERTY(QString checkLabel READ checkLabel NOTIFY changed)
    Q_PROPERTY(bool checkHovered READ checkHovered WRITE setCheckHovered NOTIFY changed)
    Q_PROPERTY(double checkFill READ checkFill NOTIFY changed)
    Q_PROPERTY(double checkMark READ checkMark NOTIFY changed)
    Q_PROPERTY(double checkPop READ checkPop NOTIFY changed)
    Q_PROPERTY(bool checkAnimating READ checkAnimating NOTIFY changed)
    Q_PROPERTY(int burstSerial READ burstSerial NOTIFY changed)
    // Secondary line
    Q_PROPERTY(bool hasSecondaryLine READ hasSecondaryLine NOTIFY changed)
    Q_PROPERTY(bool pendingSync READ pendingSync NOTIFY changed)
    Q_PROPERTY(QString parentTitle READ parentTitle NOTIFY changed)
    Q_PROPERTY(QString completedAtText READ completedAtText NOTIFY changed)
    Q_PROPERTY(QString completedAtTime READ completedAtTime NOTIFY changed)
    Q_PROPERTY(bool showDateGroup READ showDateGroup NOTIFY changed)
    Q_PROPERTY(bool showRepeat READ showRepeat NOTIFY changed)
    Q_PROPERTY(QString dateGroupText READ dateGroupText NOTIFY changed)
    Q_PROPERTY(QString dueColor READ dueColor NOTIFY changed)
    Q_PROPERTY(bool dueEmphasis READ dueEmphasis NOTIFY changed)
    Q_PROPERTY(bool showBell READ showBell NOTIFY changed)
    Q_PROPERTY(QString subtaskText READ subtaskText NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(bool subtasksAllDone READ subtasksAllDone NOTIFY changed)
    Q_PROPERTY(QStringList visibleTags READ visibleTags NOTIFY changed)
    Q_PROPERTY(QStringList visibleTagColors READ visibleTagColors NOTIFY changed)
    Q_PROPERTY(QString moreTagsText READ moreTagsText NOTIFY changed)
    // The "+N" read aloud: "N more tags", "1 more tag".
    Q_PROPERTY(QString moreTagsLabel READ moreTagsLabel NOTIFY changed)
    Q_PROPERTY(QString descriptionPreview READ descriptionPreview NOTIFY changed)
    // Location chip
    Q_PROPERTY(bool hasLocationChip READ hasLocationChip NOTIFY changed)
    Q_PROPERTY(bool locationInbox READ locationInbox NOTIFY changed)
    Q_PROPERTY(QString locationText READ locationText NOTIFY changed)
    Q_PROPERTY(QString locationLabel READ locationLabel NOTIFY changed)
    Q_PROPERTY(QColor locationDotColor READ locationDotColor NOTIFY changed)
    Q_PROPERTY(bool hasLocationDot READ hasLocationDot NOTIFY changed)
    Q_PROPERTY(QColor locationBackground READ locationBackground NOTIFY changed)
    // Interaction and phases
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY changed)
    // The hover the row draws with: the host's override when given, else its own.
    Q_PROPERTY(bool rowHovered READ rowHovered NOTIFY changed)
    Q_PROPERTY(bool showHoverButtons READ showHoverButtons NOTIFY changed)
    // The hover buttons this row offers: those whose picker the window has.
    Q_PROPERTY(QVariantList hoverButtons READ hoverButtonList NOTIFY hoverButtonsChanged)
    Q_PROPERTY(bool entered READ entered NOTIFY changed)
    Q_PROPERTY(bool entranceAnimated READ entranceAnimated NOTIFY changed)
    Q_PROPERTY(int entranceMs READ entranceMs CONSTANT)
    Q_PROPERTY(bool hasDeadline READ hasDeadline NOTIFY changed)
    Q_PROPERTY(QString deadlineUrgency READ deadlineUrgency NOTIFY changed)
    Q_PROPERTY(QString deadlineText READ deadlineText NOTIFY changed)
    Q_PROPERTY(int deadlineGlyph READ deadlineGlyph NOTIFY changed)
    Q_PROPERTY(bool parentIsNote READ parentIsNote NOTIFY changed)
    // The icon before an emphasised due text (overdue or today); empty otherwise.
    Q_PROPERTY(QString dueGlyph READ dueGlyph NOTIFY changed)
    Q_PROPERTY(bool dueGroupTappable READ dueGroupTappable NOTIFY changed)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY changed)
    Q_PROPERTY(bool renaming READ renaming NOTIFY changed)
    Q_PROPERTY(QString renameText READ renameText WRITE setRenameText NOTIFY changed)
    Q_PROPERTY(bool completedLocally READ completedLocally NOTIFY changed)
    Q_PROPERTY(bool striking READ striking NOTIFY changed)
    Q_PROPERTY(bool flashing READ flashing NOTIFY changed)
    Q_PROPERTY(bool collapsing READ collapsing NOTIFY changed)
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY changed)
    Q_PROPERTY(int strikeMs READ strikeMs CONSTANT)
    Q_PROPERTY(int flashMs READ flashMs CONSTANT)
    Q_PROPERTY(int collapseMs READ collapseMs CONSTANT)
    Q_PROPERTY(int burstMs READ burstMs CONSTANT)
    Q_PROPERTY(int fillMs READ fillMs CONSTANT)
    Q_PROPERTY(int checkMs READ checkMs CONSTANT)
    Q_PROPERTY(int popMs READ popMs CONSTANT)

public:
    TaskRowController(Scheduler &scheduler, TaskRowPorts ports, QObject *parent = nullptr);
    ~TaskRowController() override;

    // The row's inputs; each rebuilds what it shows. The context must outlive the row or be reset.
    void setTask(Task task);
    void setOptions(TaskRowOptions options);
    void setListContext(std::optional<TaskRowListContext> context);
    void setExtras(TaskRowExtras extras);
    void setToday(QDate today);

    const Task &task() const { return m_task; }
    const TaskRowOptions &options() const { return m_options; }
    const TaskRowExtras &extras() const { return m_extras; }
    // The feedback port: the confirm tick (with the completion sound when asked) or the soft tick.
    void feedback(HapticKind kind, bool withSound = false);
    const TaskRowView &view() const { return m_view; }

    QString taskId() const { return m_task.id; }
    QString title() const { return m_view.title; }
    QString titleColor() const { return m_view.titleColor; }
    bool titleStruck() const { return m_view.titleStruck; }
    QString highlightText() const { return m_options.highlightText; }
    QString titleMarkup() const;
    bool hasHighlight() const;
    bool styledTitle() const;
    bool completedView() const { return m_options.completedView; }
    bool selectionMode() const { return m_options.selectionMode; }
    bool selected() const { return m_options.selected; }
    bool leadingGutter() const { return m_options.leadingGutter; }
    bool active() const { return m_active; }
    void setActive(bool active);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);
    QString semanticsLabel() const { return m_view.semanticsLabel; }
    QString cardLabel() const { return taskCardLabel(m_task, m_view.dueText); }
    QString cardHint() const { return taskCardHint(m_task.completedAt.has_value() || m_options.completedView); }

    bool checkValue() const { return m_view.checkValue; }
    QString ringColor() const { return m_view.ringColor; }
    double ringStroke() const { return m_view.ringStroke; }
    QString burstColor() const { return m_view.burstColor; }
    QString checkLabel() const { return checkCircleLabel(m_view.checkValue, m_task.priority, m_view.title); }
    bool checkHovered() const { return m_checkHovered; }
    void setCheckHovered(bool hovered);
    double checkFill() const { return m_check.fill(); }
    double checkMark() const { return m_check.check(); }
    double checkPop() const { return m_check.pop(); }
    bool checkAnimating() const { return m_check.animating(); }
    int burstSerial() const { return m_burst.serial(); }

    bool hasSecondaryLine() const { return m_view.hasSecondaryLine; }
    bool pendingSync() const { return m_view.pendingSync; }
    QString parentTitle() const { return m_view.parentTitle; }
    QString completedAtText() const { return m_view.completedAtText; }
    QString completedAtTime() const { return m_view.completedAtTime; }
    bool showDateGroup() const { return m_view.showDateGroup; }
    bool showRepeat() const { return m_view.showRepeat; }
    // The recurrence summary when there is no due text, then the due text.
    QString dateGroupText() const;
    QString dueColor() const { return m_view.dueColor; }
    bool dueEmphasis() const { return m_view.dueEmphasis; }
    bool showBell() const { return m_view.showBell; }
    QString subtaskText() const { return m_view.subtaskText; }
    QString durationText() const { return m_view.durationText; }
    bool subtasksAllDone() const { return m_view.subtasksAllDone; }
    QStringList visibleTags() const { return m_view.visibleTags; }
    QStringList visibleTagColors() const { return m_view.visibleTagColors; }
    QString moreTagsText() const { return m_view.moreTagsText; }
    QString moreTagsLabel() const { return m_view.moreTagsLabel; }
    QString descriptionPreview() const { return m_view.descriptionPreview; }

    bool hasLocationChip() const { return m_view.locationChip.has_value(); }
    bool locationInbox() const { return hasLocationChip() && m_view.locationChip->inbox; }
    QString locationText() const { return hasLocationChip() ? m_view.locationChip->text : QString(); }
    QString locationLabel() const { return hasLocationChip() ? m_view.locationChip->label : QString(); }
    bool hasLocationDot() const { return hasLocationChip() && m_view.locationChip->dotColor.has_value(); }
    QColor locationDotColor() const { return hasLocationDot() ? *m_view.locationChip->dotColor : QColor(); }
    QColor locationBackground() const;

    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool rowHovered() const { return m_options.hoverOverride.value_or(m_hovered); }
    bool showHoverButtons() const;
    QVariantList hoverButtonList() const;
    bool offersHoverAction(RowHoverAction action) const;
    bool entered() const { return m_entered; }
    bool entranceAnimated() const { return m_options.animateEntrance; }
    static int entranceMs() { return RowTiming::entranceMs; }
    bool hasDeadline() const { return m_view.hasDeadline; }
    QString deadlineUrgency() const { return m_view.deadlineUrgency; }
    QString deadlineText() const { return m_view.deadlineText; }
    int deadlineGlyph() const { return m_view.deadlineGlyph; }
    bool parentIsNote() const { return m_extras.parentIsNote; }
    QString dueGlyph() const;
    bool dueGroupTappable() const
    {
        return !m_options.completedView && !m_options.selectionMode && m_options.schedulePicker;
    }
    bool pressed() const { return m_pressed; }
    void setPressed(bool pressed);
    bool renaming() const { return m_renaming; }
    QString renameText() const { return m_rename.text(); }
    // An edit without its selection: the tokens move by the common prefix and suffix.
    void setRenameText(const QString &text);
    const MentionTitleController &renameTitle() const { return m_rename; }
    // The rename field's text changed by the user, with the selection after the edit.
    Q_INVOKABLE void editRename(const QString &text, int selectionStart, int selectionEnd);
    // The rename field's caret or selection moved; ignored while `text` is not yet the row's
    // (the field reports its caret before its edit).
    Q_INVOKABLE void selectRename(const QString &text, int selectionStart, int selectionEnd);
    bool completedLocally() const { return m_completedLocally; }
    bool striking() const { return m_striking; }
    bool flashing() const { return m_flashing; }
    bool collapsing() const { return m_collapsing; }
    bool collapsed() const { return m_collapsed; }
    static int strikeMs() { return RowTiming::strikeMs; }
    static int flashMs() { return RowTiming::flashMs; }
    static int collapseMs() { return RowTiming::collapseMs; }
    static int burstMs() { return CheckTiming::burstMs; }
    static int fillMs() { return CheckTiming::fillMs; }
    static int checkMs() { return CheckTiming::checkMs; }
    static int popMs() { return CheckTiming::popMs; }

    // A tap on the check: the tap feedback, then complete or reopen. False when ignored.
    Q_INVOKABLE bool tapCheck();
    // A tap on the row: the tap handler in selection mode, else open.
    Q_INVOKABLE void tap();
    // Space on the row and the "complete" and "reopen" entries: completes silently or reopens.
    Q_INVOKABLE void toggleCompletion();
    // Completes from the row; false when the row already completed the task or is waiting for its plan.
    bool completeFromRow();
    // True while the plan is being made (the subtasks question may be open).
    bool planningCompletion() const { return m_planning; }
    // A key press on the row (not while renaming); `rowCentre` is invalid when not laid out.
    Q_INVOKABLE bool keyPressed(int key, int modifiers, QPointF rowCentre = QPointF(-1, -1));
    // Space and Delete may take the row away: the view works out the focus successor first.
    Q_INVOKABLE bool keyNeedsSuccessor(int key, int modifiers) const
    {
        return !m_renaming && rowKeyNeedsSuccessor(rowKeyAction(key, Qt::KeyboardModifiers(modifiers), true));
    }
    Q_INVOKABLE bool canRename() const { return !m_options.completedView && !m_options.selectionMode; }
    Q_INVOKABLE void startRename();
    Q_INVOKABLE void saveRename();
    Q_INVOKABLE void cancelRename();
    Q_INVOKABLE void openLocation();
    // The title's mention at `index`: {name, kindLabel, kindGlyph, kindColor}; empty when none.
    Q_INVOKABLE QVariantMap titleMention(int index) const;
    // Opens the page of the title's mention at `index`; in selection mode it is a tap on the row.
    Q_INVOKABLE void openTitleMention(int index);
    // A hover button (RowHoverAction as int) tapped, its button at `anchor` in window coordinates.
    Q_INVOKABLE void runHoverAction(int action, QRectF anchor);
    // A secondary click at a window position: the action menu there (not in selection mode).
    Q_INVOKABLE bool secondaryClick(QPointF windowPosition);
    // A long press; `moreAnchor` is the "More actions" button's place.
    Q_INVOKABLE bool longPress(QRectF moreAnchor);
    // [{x, y, radius, color}] around the check's centre at burst progress t.
    Q_INVOKABLE QVariantList burstDots(double t, double size, const QColor &color) const;
    // [{x, y}] of the drawn part of the check mark.
    Q_INVOKABLE QVariantList checkMarkPoints(double size, double progress) const;

signals:
    void changed();
    // After the next frame the view focuses the rename field and selects its text.
    void renameStarted();
    void hoverButtonsChanged();

private:
    void rebuild();
    void setUpEntrance();
    void open();
    void startCompletion(CompletionRun run);
    void playCompletionPhases();
    void runCompletionNow();
    // Whether `next` shows the task open again after this row's completion was sent.
    bool completionTakenBack(const Task &next) const;

    Scheduler &m_scheduler;
    TaskRowPorts m_ports;
    Task m_task;
    TaskRowOptions m_options;
    std::optional<TaskRowListContext> m_context;
    TaskRowExtras m_extras;
    QDate m_today;
    TaskRowView m_view;
    bool m_active = false;
    bool m_reducedMotion = false;
    bool m_checkHovered = false;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_entered = true;
    bool m_entranceSetUp = false;
    Timer m_entranceTimer;
    bool m_renaming = false;
    // The rename field's text and its mentions, which move with each edit.
    MentionTitleController m_rename;
    bool m_completedLocally = false;
    // The completion this row played has been sent.
    bool m_completionRan = false;
    bool m_striking = false;
    bool m_flashing = false;
    bool m_collapsing = false;
    bool m_collapsed = false;
    std::optional<TimePoint> m_lastCheckTap;
    CheckAnimation m_check;
    CompletionBurst m_burst;
    Timer m_strikeTimer;
    Timer m_flashTimer;
    Timer m_collapseTimer;
    Timer m_runTimer;
    bool m_planning = false;
    // The completion that waits for m_runTimer.
    CompletionRun m_pendingRun;
};

} // namespace quellory
