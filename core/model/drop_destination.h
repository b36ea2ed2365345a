#pragma once

// A place a dragged task or note can be filed, with its stable text key.

#include "core/model/own_rule_record.h"

#include <QString>

#include <optional>

namespace quellory {

class DropDestination {
public:
    enum class Kind { none, documentBlock, inbox, area, projectSection, project };

    static DropDestination none() { return DropDestination(Kind::none); }
    static DropDestination inbox() { return DropDestination(Kind::inbox); }
    static DropDestination area(QString areaId);
    static DropDestination project(QString projectId);
    // A project's tasks in a section, or without a section when sectionId holds none.
    static DropDestination projectSection(QString projectId, std::optional<QString> sectionId);
    static DropDestination documentBlock(QString documentId, QString blockId);

    Kind kind() const { return m_kind; }
    // The area, project or document identifier; empty for inbox and none.
    const QString &ownerId() const { return m_ownerId; }
    // The section (project section) or block (document block) identifier.
    const std::optional<QString> &childId() const { return m_childId; }

    // "none", "inbox", "area:<id>", "project:<id>", "project:<id>.section:<id or none>",
    // "document:<id>.block:<id>".
    QString key() const;

    // Same variant and the same identifiers; a project never equals a project section.
    friend bool operator==(const DropDestination &a, const DropDestination &b)
    {
        return a.m_kind == b.m_kind && a.m_ownerId == b.m_ownerId && a.m_childId == b.m_childId;
    }
    // Each variant combines a tag text with its identifiers; inbox and none hash as their texts.
    std::size_t hashCode() const;
    // "DropDestination(<key>)"
    QString toString() const;

private:
    explicit DropDestination(Kind kind, QString ownerId = {}, std::optional<QString> childId = std::nullopt);

    Kind m_kind;
    QString m_ownerId;
    std::optional<QString> m_childId;
};

} // namespace quellory
