#pragma once

// Readers of the payload kinds that no item record covers: figures (statistics, insights,
// explanations), reference items (search hits, links, sections, tags) and the versions of an item.

#include "core/model/tasks_notes.h"
#include "platform/json/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

struct Figure {
    QString label;
    std::optional<QString> value;

    bool operator==(const Figure &) const = default;
};

struct FigureBlock {
    std::optional<QString> title;
    std::optional<QString> narrative;
    std::vector<Figure> figures;

    bool empty() const { return !title && !narrative && figures.empty(); }
    bool operator==(const FigureBlock &) const = default;
};

// A sentence is one block of narrative; an object one block; a list the blocks of its objects.
std::vector<FigureBlock> readFigureBlocks(const Json &value);

enum class ReferenceChipKind { relation, links, usage, archived };

struct ReferenceChip {
    ReferenceChipKind kind;
    QString text;

    bool operator==(const ReferenceChip &) const = default;
};

struct ReferenceItem {
    QString kind;
    QString title;
    std::optional<QString> id;
    std::optional<QString> subtitle;
    std::optional<QString> color;
    std::vector<ReferenceChip> chips;
};

// None without a non-blank "title" or "name"; `kind` wins over the item's own "entity_type".
std::optional<ReferenceItem> readReferenceItem(const Json &item, const std::optional<QString> &kind);

// The readable versions of a list, in order, at most `limit`; elements that do not read are skipped.
std::vector<EntityVersion> readVersions(const Json &value, std::size_t limit);
// How many elements of a list are objects; 0 for anything else.
qint64 objectElementCount(const Json &value);

} // namespace quellory
