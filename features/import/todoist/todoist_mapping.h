#pragma once

// A Todoist account as an import plan: one area for everything Todoist, the projects with their
// nesting, sections, and tasks with their dates, repeats, priorities, durations, deadlines and
// tags, with a notice for everything that can't come across exactly. Todoist's inbox is the Inbox
// here: it becomes no project and its sections are dropped.
#include <QString>

#include <optional>

namespace quellory {

struct ImportPlan;
struct TodoistAccount;

inline constexpr int todoistTitleLimit = 500; // code points
inline constexpr int todoistNameLimit = 200;  // code points
inline constexpr int todoistTagLimit = 100;   // UTF-16 code units
inline constexpr int todoistTagsPerTask = 50;

// `profileTimeZone` is the signed-in user's zone; only the repeat day check reads it. Never fails on
// content: every problem becomes a notice.
ImportPlan mapTodoistAccount(const TodoistAccount &account, const std::optional<QString> &profileTimeZone);

} // namespace quellory
