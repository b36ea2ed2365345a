#pragma once

// Small helpers that many features share: the search-box match, the change test for stored JSON
// documents, the text digest, a plain delay, version titles, two notifier state edits and the
// pointer word of hints.

#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <utility>

namespace quellory {

// Trims white space as the Unicode White_Space set defines it, and U+FEFF.
QString trimText(QStringView text);

// --- Query matching. Comparisons are lower-case; queries are trimmed first.

// False for no text or an empty text; otherwise whether the lower-cased text contains the query.
bool containsIgnoringCase(const std::optional<QString> &text, QStringView lowerCaseQuery);
// An empty (or blank) query matches every text, including none.
bool matchesQuery(const std::optional<QString> &text, QStringView query);
// True for a blank query, else when at least one of the texts matches.
bool anyTextMatchesQuery(const QList<std::optional<QString>> &texts, QStringView query);

// Whether two stored JSON documents hold the same value: both absent are equal, one absent differs;
// two texts compare as platform/json's jsonTextsDeepEqual does (decoded deeply, 1 == 1.0, objects
// by key set; text that is not JSON equals only the same text, so a corrupt document counts as
// changed).
bool jsonTextsDeepEqual(const std::optional<QString> &a, const std::optional<QString> &b);

// SHA-256 of the text's UTF-8 bytes as 64 lower-case hexadecimal digits.
QString sha256Hex(QStringView text);

// Completes after `duration` of the scheduler's time.
QCoro::Task<> delay(Scheduler &scheduler, Duration duration);

// The title of an entry of a version list: the display title when there is one (even if blank),
// else the title; trimmed; "Untitled" when nothing is left.
QString displayTitle(const std::optional<QString> &displayTitle, const QString &title);

template <typename Version>
requires requires(const Version &v)
{
    v.displayTitle;
    v.title;
}
QString displayTitle(const Version &version)
{
    return displayTitle(version.displayTitle, version.title);
}

// "Click" or "click", the pointer word of hints ("Click to view task", "Helpful, click to ...").
QString clickWord(bool capitalised = true);

// --- Notifier state edits. A notifier here is anything with
//   bool isCurrent() const   (not disposed and still the notifier of its provider)
//   const State &state() const
//   void setState(State)

// The map without `key`, or no value when the map has no such key.
template <typename Map, typename Key> std::optional<Map> mapWithoutKey(const Map &map, const Key &key)
{
    if constexpr (requires { map.contains(key); }) {
        if (!map.contains(key)) {
            return std::nullopt;
        }
    } else if (map.find(key) == map.end()) {
        return std::nullopt;
    }
    Map copy = map;
    if constexpr (requires { copy.remove(key); }) {
        copy.remove(key);
    } else {
        copy.erase(key);
    }
    return copy;
}

// Removes `key` from a notifier's map state as a new map, so listeners see a change. Does nothing
// for a stale notifier or an absent key (the state object stays the same, nobody is notified).
template <typename Notifier, typename Key> void removeMapStateKey(Notifier &notifier, const Key &key)
{
    if (!notifier.isCurrent()) {
        return;
    }
    if (auto without = mapWithoutKey(notifier.state(), key)) {
        notifier.setState(std::move(*without));
    }
}

// The uploaded attachment identifier of a composer entry (no value while not uploaded).
struct UploadedAttachmentIdOf {
    template <typename Entry> std::optional<QString> operator()(const Entry &entry) const
    {
        return entry.uploadedAttachmentId;
    }
};

// Keeps the composer entries whose uploaded attachment is not among `attachedIds` (entries without
// an upload stay), sets that list as the state and returns it.
template <typename Notifier, typename IdOf = UploadedAttachmentIdOf>
auto removeAttachedComposerFiles(Notifier &notifier, const QStringList &attachedIds, IdOf idOf = {})
{
    auto kept = notifier.state();
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const auto &entry) {
                                  const std::optional<QString> id = idOf(entry);
                                  return id && attachedIds.contains(*id);
                              }),
               kept.end());
    notifier.setState(kept);
    return kept;
}

} // namespace quellory
