#pragma once

// Reading the service's link rows: which item kinds links know, the keys of items, and the list
// readers that leave out rows of kinds this build does not know.

#include "core/model/people_links.h"
#include "platform/json/json.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

namespace quellory {

Q_DECLARE_LOGGING_CATEGORY(lcGraph) // "graph": link rows and the connections map

// The eight item kinds a link can join.
inline constexpr std::array<QStringView, 8> linkableKinds = {u"task", u"note",    u"person", u"organization",
                                                                      u"project", u"area", u"goal",   u"habit"};
bool isLinkableKind(const QString &kind);

// "kind:identifier", the key of an item among links and graph nodes.
QString entityRefKey(const QString &kind, const QString &id);

// A link row's reader: the verdict is kept only when it is "confirmed"; "relationship_state" and
// "feedback_verdict" must be present as keys (the verdict may be null).
LinkedEntity readLinkedEntity(const Json &json);
// As readLinkedEntity, with "canonical_id" and "stack_count" among the keys that must be present.
Backlink readBacklink(const Json &json);
// "links" through dropUnknownEntityRows (label "entity links") and the required "has_more".
LinksPage readLinksPage(const Json &json);

// Reads every element of `list` (each must be an object that `read` accepts, whatever its kind) and
// keeps those whose kind is linkable; the skipped ones are counted in one warning under `label`.
template <typename T>
std::vector<T> dropUnknownEntityRows(const Json &list, const QString &label, T (*read)(const Json &),
                                     QString (*kindOf)(const T &));
// Declared for the three row types the links read.
QString linkedEntityKind(const LinkedEntity &link);
QString backlinkKind(const Backlink &link);

extern template std::vector<LinkedEntity> dropUnknownEntityRows(const Json &, const QString &,
                                                                LinkedEntity (*)(const Json &),
                                                                QString (*)(const LinkedEntity &));
extern template std::vector<Backlink> dropUnknownEntityRows(const Json &, const QString &, Backlink (*)(const Json &),
                                                            QString (*)(const Backlink &));

} // namespace quellory
