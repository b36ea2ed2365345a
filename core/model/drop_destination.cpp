/*
 * Turns a drag target into a tagged value, and that value into a stable text key and a hash. Named
 * factories move their identifiers into one private constructor, so which identifiers are held
 * follows from the factory used. The key and the hash each switch over the same kinds, so a new
 * kind needs a case in both.
 */
#include "core/model/drop_destination.h"

#include <utility>

namespace quellory {

namespace {

// Sends the tag through the same hash as a QString identifier; the tag has to be Latin-1 text.
std::size_t textHash(const char *text)
{
    return hashOf(QString::fromLatin1(text));
}

} // namespace

DropDestination::DropDestination(Kind kind, QString ownerId, std::optional<QString> childId)
    : m_kind(kind), m_ownerId(std::move(ownerId)), m_childId(std::move(childId))
{
}

DropDestination DropDestination::area(QString areaId)
{
    return DropDestination(Kind::area, std::move(areaId));
}

DropDestination DropDestination::project(QString projectId)
{
    return DropDestination(Kind::project, std::move(projectId));
}

DropDestination DropDestination::projectSection(QString projectId, std::optional<QString> sectionId)
{
    return DropDestination(Kind::projectSection, std::move(projectId), std::move(sectionId));
}

DropDestination DropDestination::documentBlock(QString documentId, QString blockId)
{
    return DropDestination(Kind::documentBlock, std::move(documentId), std::move(blockId));
}

QString DropDestination::key() const
{
    switch (m_kind) {
    case Kind::none:
        return QStringLiteral("none");
    case Kind::inbox:
        return QStringLiteral("inbox");
    case Kind::area:
        return QStringLiteral("area:") + m_ownerId;
    case Kind::project:
        return QStringLiteral("project:") + m_ownerId;
    case Kind::projectSection:
        // A missing section is spelled out as none: project p7 without one gives
        // "project:p7.section:none", which stays apart from the plain project key "project:p7".
        return QStringLiteral("project:") + m_ownerId + QStringLiteral(".section:") +
               m_childId.value_or(QStringLiteral("none"));
    case Kind::documentBlock:
        return QStringLiteral("document:") + m_ownerId + QStringLiteral(".block:") +
               m_childId.value_or(QString());
    }
    // Reached only when m_kind holds a value outside the enumeration.
    return {};
}

std::size_t DropDestination::hashCode() const
{
    switch (m_kind) {
    case Kind::none:
        return textHash("none");
    case Kind::inbox:
        return textHash("inbox");
    case Kind::area:
        return orderedHash({textHash("area"), hashOf(m_ownerId)});
    case Kind::project:
        return orderedHash({textHash("project"), hashOf(m_ownerId)});
    case Kind::projectSection:
        // The optional itself is hashed, not its key text, and the tag keeps this apart from a
        // project with the same owner.
        return orderedHash({textHash("section"), hashOf(m_ownerId), hashOf(m_childId)});
    case Kind::documentBlock:
        return orderedHash({textHash("blocks"), hashOf(m_ownerId), hashOf(m_childId)});
    }
    return 0;
}

QString DropDestination::toString() const
{
    return QStringLiteral("DropDestination(") + key() + QLatin1Char(')');
}

} // namespace quellory
