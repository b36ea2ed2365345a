#pragma once

#include <QString>

namespace quellory {

// An application link ("quellory:" URL) after parsing (DeepLinkService::parse).
struct AppLink {
    enum class Kind {
        googleCalendarCallback, // "calendar/google/callback": code, state
        googleCallback,         // "auth/google/callback" with code and state
        googleCallbackError,    // "auth/google/callback" without them but with error
        appleCallback,          // "auth/apple/callback" with code and state
        appleCallbackError,     // "auth/apple/callback" without them but with error
        todoistImportCallback,  // "import/todoist/callback": state, and code and/or error
        newNote,                // "notes/new"
        todayNote,              // "notes/today"
        task,                   // "tasks/<uuid>": taskId
    };

    Kind kind = Kind::newNote;
    QString code;
    QString state;
    QString error;
    QString taskId;

    bool operator==(const AppLink &) const = default;
};

} // namespace quellory
