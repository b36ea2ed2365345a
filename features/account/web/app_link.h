#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace quellory {

// An application link ("quellory:" URL) after parsing.
struct AppLink {
    enum class Kind {
        googleCalendarCallback, // "calendar/google/callback": code, state
        googleCallback,         // "auth/google/callback" with code and state
        googleCallbackError,    // "auth/google/callback" without them: error
        appleCallback,          // "auth/apple/callback" with code and state
        appleCallbackError,     // "auth/apple/callback" without them: error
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

namespace DeepLinkService {
// The link of a URL of the application's scheme, or none. The path is the host plus the path,
// without a trailing "/".
std::optional<AppLink> parse(const QUrl &url);
} // namespace DeepLinkService

} // namespace quellory
