#pragma once

// What the area and project pages keep per page: the scope key that names every per-page choice, the
// Tasks/Notes tab chosen during this run, and the leading emoji of a title that stands in for a colour.

#include "core/types/enums.h"
#include "platform/providers/providers.h"

#include <QString>

#include <map>
#include <optional>

namespace quellory {

// "area_" + the area's id; "project_" + the project's id.
QString areaScopeKey(const QString &areaId);
QString projectScopeKey(const QString &projectId);

// Scope key → the tab chosen there during this run; empty at every start and never stored.
class ContentTabChoices final : public Notifier<std::map<QString, ContentTab>> {
public:
    std::map<QString, ContentTab> build(Ref &ref) override;
    void choose(const QString &scopeKey, ContentTab tab);
};
extern const NotifierProvider<ContentTabChoices> contentTabChoicesProvider;

// The tab a scope shows: its choice in this run, else notes for the default tab "notes" and tasks
// for anything else.
ContentTab contentTabFor(const std::map<QString, ContentTab> &choices, const QString &defaultTab,
                         const QString &scopeKey);

// The first user-perceived character of a title when it is an emoji; none otherwise.
std::optional<QString> projectTitleEmoji(const QString &title);

} // namespace quellory
