#pragma once

// The kinds of item besides tasks that the write runs and the crash driver write, each through its
// own mutations as its screen calls them: how to create, rename, archive, pin, delete and write a
// detail of one, and how the service and the store hold it.

#include "core/store/collections/collection_providers.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QString>

#include <any>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quellory {
class EntityStore;
}

namespace quellory::testing {

// A field of a kind the run writes on its own, with a value of its own each time.
struct Detail {
    const char *name;
    std::function<QCoro::Task<>(ProviderContainer &, QString id, Json value)> write;
    // The field as the service holds it for a served row (some live in rows of their own).
    std::function<Json(const Json &row, const EntityStore &served, const QString &userId)> read;
    // The value the write made at `step` sets, given the one the item holds now (null: never written).
    std::function<Json(const Json &current, int step)> next;
    // Instead of `next`, for a value the user picks among what the window lists (an organisation):
    // the pick for the item `id`.
    std::function<Json(ProviderContainer &, const QString &id, const Json &current, int step)> pick;
};

// The value the write of `detail` at `step` sets on the item `id` the window `container` holds.
Json nextValue(const Detail &detail, ProviderContainer &container, const QString &id, const Json &current,
               int step);

// What one kind's writes look like to the run. A kind without archiving leaves `archive` empty; one
// without pins leaves `pin` empty. `create` answers the id the item is known by, or an empty text
// when the window knows it only once its queued create is replayed (a tag).
struct Kind {
    const char *name;
    QString serviceTable;
    QString storeKind;
    const char *nameField;
    std::function<QCoro::Task<QString>(ProviderContainer &, QString id, QString name)> create;
    std::function<QCoro::Task<>(ProviderContainer &, QString id, QString name)> rename;
    std::function<QCoro::Task<>(ProviderContainer &, QString id, bool archived)> archive;
    std::function<QCoro::Task<>(ProviderContainer &, QString id, bool pinned)> pin;
    std::function<QCoro::Task<>(ProviderContainer &, QString id)> remove;
    // Merges the item `sourceId` into `targetId`, which stays; empty for a kind without merging.
    std::function<QCoro::Task<>(ProviderContainer &, QString targetId, QString sourceId)> merge;
    // The kind's list, watched as its screen would while the window is open.
    std::function<std::any(ProviderContainer &)> watchList;
    std::function<bool(ProviderContainer &)> listLoaded;
    // Whether a stored or served row is archived; pinned.
    std::function<bool(const Json &)> archivedOf = [](const Json &row) {
        return !row.value("archived_at", Json()).is_null();
    };
    std::function<bool(const Json &)> pinnedOf = [](const Json &) { return false; };
    std::vector<Detail> details;
};

std::vector<Kind> everyKind();

// The paragraph text of a served note's document; null without one.
Json noteDocumentText(const Json &row);

// As the window's notes module wires it: the note list follows the service.
std::vector<Override> everyKindWiring();

// As the window's shell does once it is shown: the lists of the features outside the tasks domain
// join its refreshes; then the screens watch their lists. The lists are watched while the answer lives.
std::vector<std::any> watchEveryKind(ProviderContainer &container, const std::vector<Kind> &kinds);

} // namespace quellory::testing
