#pragma once

// What the area and project pages remember per page, under one scope key each ("area_" or
// "project_" and the item's id): the content tab chosen in this run, and the small helpers the pages,
// their rows and the sidebar share (the leading emoji of a title).

#include "core/types/enums.h"
#include "platform/providers/providers.h"

#include <QString>

#include <map>
#include <optional>

namespace quellory {

QString areaScopeKey(const QString &areaId);
QString projectScopeKey(const QString &projectId);

// The tab picked per scope key in this run; never stored, empty at every start.
class ContentTabChoices final : public Notifier<std::map<QString, ContentTab>> {
public:
    std::map<QString, ContentTab> build(Ref &ref) override;
    void choose(const QString &scopeKey, ContentTab tab);
};
extern const NotifierProvider<ContentTabChoices> contentTabChoicesProvider;

// A page's shown tab: its choice in this run, else notes when the item's default tab is "notes",
// else tasks.
struct ContentTabKey {
    std::optional<QString> defaultTab;
    QString scopeKey;
    friend bool operator==(const ContentTabKey &, const ContentTabKey &) = default;
};
QString providerArgText(const ContentTabKey &key);
std::size_t hashValue(const ContentTabKey &key);
extern const ProviderFamily<ContentTab, ContentTabKey> contentTabProvider;
ContentTab contentTabFor(const std::map<QString, ContentTab> &choices, const ContentTabKey &key);

// The whole first user-perceived character of a project or area title when it is an emoji (a flag,
// a keycap, a character drawn as emoji or one asked to be by U+FE0F); nothing otherwise.
std::optional<QString> projectTitleEmoji(const QString &title);

} // namespace quellory
