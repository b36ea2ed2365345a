#pragma once

// The optional starter task "Set up your projects" whose two subtasks lead a new user to a first
// area and project; the document's "sidebar_config"."starter_actions" says which subtask offers what.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <optional>
#include <variant>

namespace quellory {

inline constexpr auto kStarterTaskTitle = "Set up your projects";
inline constexpr auto kStarterTaskDescription =
    "An area is a part of your life that does not end, like Health or Home. A project is work that ends, "
    "like a move, and it lives in an area.";
inline constexpr auto kStarterAreaSubtask = "Create an area";
inline constexpr auto kStarterProjectSubtask = "Create a project";

class StarterChecklist final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &) override { return {}; }
    // Records the starter actions, then creates the task and its subtasks in order. Raises when the
    // actions could not be recorded (nothing is created) or a create fails; gives the task's id.
    QCoro::Task<std::optional<QString>> create();

private:
    static QCoro::Task<std::optional<QString>> createWith(Ref ref);
};

extern const NotifierProvider<StarterChecklist> starterChecklistControllerProvider;

// Subtask id → "create_area" or "create_project", as the loaded document holds them; empty until then.
extern const Provider<std::map<QString, QString>> starterChecklistProvider;

} // namespace quellory
