#pragma once

// The area and project editor's unsaved input: one draft per edited item and one per new item,
// kept in memory for as long as the window's container lives, so closing the editor loses nothing.

#include "platform/providers/form_draft_store.h"

#include <QString>

#include <functional>
#include <optional>

namespace quellory {

class ProviderContainer;
struct AreaProjectEditorRequest;

// The editor's name and its two further choices ("" for no colour, no icon).
struct AreaProjectDraft {
    QString name;
    QString color;
    QString icon;

    bool operator==(const AreaProjectDraft &) const = default;
};

class AreaProjectFormDrafts final : public FormDraftStore<AreaProjectDraft> {};

extern const NotifierProvider<AreaProjectFormDrafts> areaProjectFormDraftsProvider;

// "area:new", "area:" + id, "project:new:" + the container's id (empty when none) or "project:" + id.
QString editorDraftKey(const AreaProjectEditorRequest &request);

// How an open editor reaches its store: read once when it opens, write on every change (none
// removes the draft). Either may be absent.
struct AreaProjectDraftPort {
    std::function<std::optional<AreaProjectDraft>(const QString &key)> read;
    std::function<void(const QString &key, std::optional<AreaProjectDraft>)> write;
};

// The port over a window's container; `live` answers the container while it is still there.
AreaProjectDraftPort containerDraftPort(std::function<ProviderContainer *()> live);

} // namespace quellory
