#pragma once

// The one reader of a task row. Every path that turns service or cache JSON into a Task goes through
// it, so a task list and the repository agree on what a readable task is.

#include "core/model/tasks_notes.h"
#include "platform/json/json.h"

namespace quellory {

// Throws RecordReadError when a required key is missing or unreadable, or when an enumeration key
// holds a word outside its enumeration (the message names the word and the supported words): the
// generic reader would read an unknown priority as none and hide the row's real state.
Task taskFromJson(const Json &json);

} // namespace quellory
