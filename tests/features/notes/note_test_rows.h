#pragma once

// Rows the notes tests share: drafts kept in memory, and the scratch pad as the service answers it.

#include "features/notes/public/editor_draft_store.h"
#include "features/notes/scratch_pad/scratch_pad_notifier.h"

#include <map>

namespace quellory::testing {

struct MemoryRows {
    std::map<QString, Json> rows;

    static QCoro::Task<std::optional<Json>> answer(std::optional<Json> row) { co_return row; }

    EditorDraftRows ports()
    {
        EditorDraftRows ports;
        ports.read = [this](QString id) { return answer(rows.contains(id) ? std::optional(rows.at(id)) : std::nullopt); };
        ports.put = [this](const QString &id, const Json &row) { rows[id] = row; };
        ports.remove = [this](const QString &id) { rows.erase(id); };
        return ports;
    }
};

// The pad "pad" at `version` holding `text`.
inline Json padRow(qint64 version, const QString &text)
{
    return Json{{"id", "pad"},
                {"title", ""},
                {"content", text.toStdString()},
                {"content_delta", scratchPadStoredText(text).toStdString()},
                {"is_scratch_pad", true},
                {"created_at", "2026-01-02T03:04:05.000Z"},
                {"updated_at", "2026-01-02T03:04:05.000Z"},
                {"version", version}};
}

} // namespace quellory::testing
