#pragma once

// Planning what becomes of a task edit that replay set aside: which fields can be sent again on top
// of the service's version, which text must be kept in a conflict copy, and whether the service's
// value simply wins.

#include "core/types/graphemes.h"
#include "platform/json/json.h"

#include <QSet>
#include <QString>

#include <optional>

namespace quellory {

// The text kept when the edit's title or description collides with the service's.
struct ConflictCopy {
    QString title;
    std::optional<Json> description;      // none when the description did not collide
    std::optional<Json> descriptionDelta; // the rich description, likewise
    friend bool operator==(const ConflictCopy &, const ConflictCopy &) = default;
};

struct TaskConflictMerge {
    Json reapply = Json::object(); // fields to send again on top of the service's version
    std::optional<ConflictCopy> copy;
    bool serverWins = false; // a non-text field was changed on both sides to different values
};

// The state of the title or of the description.
struct FieldConflict {
    bool serverChanged = false;
    bool localChanged = false;
    bool same = false;
    bool localBlank = false;
    bool needsCopy() const { return serverChanged && localChanged && !same && !localBlank; }
    // The editor shows the service's value instead of the user's.
    bool takeServer() const { return serverChanged && (!localChanged || !same); }
};

// `pendingFields`: keys that operations still queued for the same task will send anyway.
TaskConflictMerge mergeTaskConflict(const std::optional<Json> &base, const Json &local, const Json &server,
                                    const QSet<QString> &pendingFields);

// The title of a conflict copy: trimmed, cut to at most 489 code points at a character boundary
// (never inside a range of `keepWhole`, the title's token markup), then " (conflict)": at most
// 500 code points, the longest title a task may have.
QString conflictCopyTitle(const QString &title, const std::vector<UnsplitRange> &keepWhole = {});

} // namespace quellory
