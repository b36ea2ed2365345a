#pragma once

// Unsaved editor text kept on this device: one draft per open item under the entity-cache kind
// "editor_draft" (identifier: kind + ":" + the item's identifier), written a moment after each edit
// and deleted once the service has the text. A draft written against another version of the item
// can be set aside (kind + "_set_aside"), to be kept as a copy later.

#include "platform/json/json.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

class EntityCache;

struct EditorDraft {
    QString contentDelta; // the editor's document JSON
    std::optional<QString> title;
    std::optional<qint64> baseVersion;

    friend bool operator==(const EditorDraft &, const EditorDraft &) = default;
};

enum class DraftRestoreOutcome { none, diverged, restored };

// Where the drafts are stored, by draft identifier.
struct EditorDraftRows {
    std::function<QCoro::Task<std::optional<Json>>(QString id)> read;
    std::function<void(const QString &id, const Json &row)> put;
    std::function<void(const QString &id)> remove;
};

// The rows of kind "editor_draft" in the window's entity cache; nothing is kept without one.
EditorDraftRows entityCacheDraftRows(QPointer<EntityCache> cache);

struct DraftRestoreSteps {
    // The version the editor shows now; a draft of another version diverged.
    qint64 baseVersion = 0;
    // The editor the restore was started for is still shown.
    std::function<bool()> stillCurrent;
    // The draft holds what the service already has: it is deleted and nothing is restored.
    std::function<bool(const EditorDraft &)> matchesStored;
    // Puts the draft into the editor (its content, and its title when it has one).
    std::function<void(const EditorDraft &)> apply;
};

class EditorDraftStore {
public:
    explicit EditorDraftStore(EditorDraftRows rows) : m_rows(std::move(rows)) {}

    void save(const QString &kind, const QString &id, const EditorDraft &draft);
    void clear(const QString &kind, const QString &id);
    // A draft that does not read as one is discarded (and logged).
    QCoro::Task<std::optional<EditorDraft>> read(QString kind, QString id);
    // Never fails: a failure is logged and restores nothing.
    QCoro::Task<DraftRestoreOutcome> restore(QString kind, QString id, DraftRestoreSteps steps);
    // Moves the live draft to the set-aside key.
    QCoro::Task<> setAside(QString kind, QString id);
    // Runs `keep` on the set-aside draft, then deletes it; a failing keep leaves it stored and
    // goes on to the caller.
    QCoro::Task<> takeSetAside(QString kind, QString id, std::function<QCoro::Task<>(EditorDraft)> keep);

private:
    static QString keyOf(const QString &kind, const QString &id);
    static QString setAsideKeyOf(const QString &kind, const QString &id);
    QCoro::Task<std::optional<EditorDraft>> readKey(QString key);

    EditorDraftRows m_rows;
};

Json editorDraftToJson(const EditorDraft &draft);

} // namespace quellory
