#pragma once

// What an opened tool call shows of its result: one card per item (a task, a note, a contact, a
// memory, a search hit, the weather), a block per group of figures, a row per version, and the
// closing line for what is left out. Each card is a map of texts QML lays out in the result frame.

#include "core/time/date_time.h"
#include "platform/json/json.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace quellory {

struct ToolResultContent {
    // Maps with "card" (task, note, person, project, area, event, goal, memory, reference, weather,
    // figures or version) and the texts of that card.
    QVariantList cards;
    // "and 3 more tasks", "and 2 older"; empty when nothing was left out.
    QString footnote;
};

// The view of a result; empty for none, an unknown type, or nothing to show.
ToolResultContent toolResultContent(const std::optional<Json> &result, const DateTime &now);

// The initials of a contact's avatar: "AL" for "Ada Lovelace King", "?" for none.
QString initialsOf(const QString &name);
// "Changed by the assistant", "Changed by you", "Changed by the app".
QString versionSourceText(const QString &changeSource);
// A goal's line under its title: "Completed", "2.5 / 10 km", or its status ("Paused").
QString goalStatusLine(const Json &goal);
// How far a measurable goal is, 0..1; none for a goal that is not measured.
std::optional<double> goalProgress(const Json &goal);
// "Designer at Acme", the organisation, the role, the e-mail or the phone.
std::optional<QString> personSubtitle(const Json &person);

} // namespace quellory
