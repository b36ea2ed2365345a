#pragma once

// What one task row shows, worked out from the task, the row's options and what its list tells it:
// every text, badge and colour role of the row, so the QML view only lays them out and animates.

#include "core/model/tasks_notes.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace quellory {

// Palette roles by the Theme property that carries them, so a view reads theme[role].
namespace RowColor {
inline const QString ink = QStringLiteral("ink");
inline const QString secondary = QStringLiteral("inkSecondary");
inline const QString tertiary = QStringLiteral("inkTertiary");
inline const QString muted = QStringLiteral("inkMuted");
inline const QString info = QStringLiteral("info");
inline const QString high = QStringLiteral("priorityHigh");
inline const QString medium = QStringLiteral("priorityMedium");
inline const QString low = QStringLiteral("priorityLow");
inline const QString overdue = QStringLiteral("priorityHigh");
inline const QString dueToday = QStringLiteral("accent");
} // namespace RowColor

// The fill of a checked circle without a priority, and the burst's default colour.
inline constexpr QRgb kCompletionAccent = 0xFFE2725B;

// The host's choices for one row.
struct TaskRowOptions {
    bool showLocation = true;
    bool completedView = false;
    bool selectionMode = false;
    bool selected = false;
    bool leadingGutter = false;
    QString highlightText;
    // Play the entrance after `entranceDelayMs` (hosts that stagger pass 25 ms times the clamped index).
    bool animateEntrance = false;
    int entranceDelayMs = 0;
    // When given, the host decides whether the row counts as hovered.
    std::optional<bool> hoverOverride;
    bool noLongPressMenu = false;
    // Whether the window has the schedule and the location pickers: without one, the buttons that
    // open it (and the due chip's tap, for the schedule) are not offered.
    bool schedulePicker = true;
    bool locationPicker = true;
};

// Where a task is filed, as the row names it.
struct TaskRowLocation {
    enum class Kind { inbox, area, project };
    Kind kind = Kind::inbox;
    QString id;
    QString name;
    std::optional<QColor> color;

    friend bool operator==(const TaskRowLocation &, const TaskRowLocation &) = default;
};

// What the enclosing list tells its rows; absent when the row stands outside a list.
struct TaskRowListContext {
    std::optional<QDate> listDay;
    // Completed lists grouped by day: the day of the group.
    std::optional<QDate> completionDay;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    bool isInbox = false;
    // A list of one parent's subtasks.
    std::optional<QString> parentId;

    bool operator==(const TaskRowListContext &) const = default;
};

// Data the row watches in other parts of the application, gathered by the host.
struct TaskRowExtras {
    bool pendingSync = false;
    // The parent task or note that holds the task.
    std::optional<QString> parentTitle;
    bool parentIsNote = false;
    QStringList tagNames;
    // One per name: the tag's colour "#RRGGBB", or empty for none.
    QStringList tagColors;
    int subtasksDone = 0;
    int subtasksTotal = 0;
    QString recurrenceSummary;
    // The task's location, resolved from its project and area; none means the Inbox.
    std::optional<TaskRowLocation> location;

    friend bool operator==(const TaskRowExtras &, const TaskRowExtras &) = default;
};

struct TaskRowLocationChip {
    bool inbox = false;
    QString text;
    QString label; // "Open " + name
    QString route;
    std::optional<QColor> dotColor;
    QColor background; // the location colour; the view draws it at 8 %
};

struct TaskRowView {
    QString title; // visible text of the title markup
    QString titleColor;
    bool titleStruck = false;
    bool completedLocally = false;

    bool checkValue = false;
    // Empty: the check's own muted ring and accent fill.
    QString ringColor;
    double ringStroke = 1.5;
    // Empty: kCompletionAccent.
    QString burstColor;

    bool pendingSync = false;
    QString parentTitle;
    bool hasDeadline = false;
    // The deadline badge: "past", "approaching" or "normal", its day label and glyph.
    QString deadlineUrgency;
    QString deadlineText;
    int deadlineGlyph = 0;
    QString completedAtText; // "Completed at 5:05 PM"
    QString completedAtTime;
    bool showDateGroup = false;
    bool showRepeat = false;
    QString recurrenceSummary;
    QString dueText;
    QString dueColor;
    bool dueEmphasis = false;
    bool showBell = false;
    QString subtaskText;
    QString durationText; // "45m", "2h", "1h 30m"; empty without a duration
    bool subtasksAllDone = false;
    QStringList visibleTags;
    QStringList visibleTagColors; // one per visible tag, empty for none
    QString moreTagsText;
    QString moreTagsLabel;
    QString descriptionPreview;
    bool hasSecondaryLine = false;

    std::optional<TaskRowLocationChip> locationChip;
    QString semanticsLabel;
};

// The visible text of title markup: each token as its trigger and label.
QString visibleTitleText(const QString &markup);
// The theme colour of a priority's mark ("priorityHigh" ...); empty for no priority.
QString priorityRole(TaskPriority priority);

// The ring of a task's completion box: a completed task's in the tertiary colour at 1.5; an open
// one's in its priority's colour (empty: the muted one), 2.5 wide for high, 2 for medium, 1.5 else.
struct CompletionBoxStyle {
    QString color;
    double width = 1.5;
};
CompletionBoxStyle completionBoxStyle(TaskPriority priority, bool completed);

// How long the task takes: "45m", "2h", "1h 30m"; empty when it has no duration above 0.
QString taskDurationText(const Task &task);
// The due text the row shows (may be empty); day words come from the application clock.
QString rowDueText(const Task &task, const TaskRowListContext *context, bool completionShown);

// Whether the task is at home in the list, so its location chip is left out.
bool isAtHomeLocation(const Task &task, const TaskRowListContext *context);

QString taskRowSemanticsLabel(const Task &task, const TaskRowOptions &options);
// A board card's announcement: the title, then "High priority, " and "due " + the due text + ", "
// when the task has them; and its hint, which depends on whether the task is completed.
QString taskCardLabel(const Task &task, const QString &dueText);
QString taskCardHint(bool completed);

TaskRowView buildTaskRowView(const Task &task, const TaskRowOptions &options, const TaskRowListContext *context,
                             const TaskRowExtras &extras, bool completedLocally, bool active, QDate today);

} // namespace quellory
