/*
 * Keeps the location, saved filters, tags and window functions of the two sections and turns them
 * into row maps for QML. Setters store their value and emit a signal, and the rows are built on
 * each read. Taps and drops go out through the optional functions in m_seams and leave the stored
 * lists as they are, so a new order shows once setFilters brings it.
 */
#include "app/shell/qml/sidebar_collection_sections.h"

#include "platform/router/route_location.h"
#include "ui/theme/color_text.h"

#include <QVariantMap>

namespace quellory {

namespace {

// A tag without a colour of its own, or one that does not parse.
const QString kNeutralTagColor = QStringLiteral("#8A9199");

// Parsing and writing the colour again gives QML one uniform hex form; a missing or unreadable
// value ends in the fallback.
QString shownColor(const std::optional<QString> &stored, const QString &fallback)
{
    const auto color = parseHexColor(stored);
    return color ? colorToHex(*color) : fallback;
}

} // namespace

SidebarCollectionSections::SidebarCollectionSections(QObject *parent) : QObject(parent) {}

void SidebarCollectionSections::setLocation(const QString &location)
{
    // Without this check a repeated location would make QML read the selection again for nothing.
    if (location == m_location)
        return;
    m_location = location;
    emit locationChanged();
}

void SidebarCollectionSections::setFilters(std::vector<SidebarSavedFilter> filters)
{
    m_filters = std::move(filters);
    emit changed();
}

void SidebarCollectionSections::setTags(std::vector<Tag> tags)
{
    // Reduced once on arrival; tagRows, allTagsLink and noTags all read this prepared content, not
    // the full tag list.
    m_tags = sidebarTagsContent(std::move(tags));
    emit changed();
}

void SidebarCollectionSections::setSeams(SidebarCollectionSeams seams)
{
    m_seams = std::move(seams);
    // offersCreateFilter and offersTagMenu depend on which functions are set, so replacing them
    // counts as a change.
    emit changed();
}

QString SidebarCollectionSections::selectedFilterId() const
{
    // An id found below the prefix selects the row; a location outside it gives an empty string.
    return selectedIdUnder(m_location, u"/filters/").value_or(QString());
}

QString SidebarCollectionSections::selectedTagId() const
{
    return selectedIdUnder(m_location, u"/tags/").value_or(QString());
}

QVariantList SidebarCollectionSections::filterRows() const
{
    QVariantList rows;
    for (const auto &filter : m_filters) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), filter.id},
            {QStringLiteral("name"), filter.name},
            {QStringLiteral("color"), shownColor(filter.color, QString())},
            {QStringLiteral("route"), itemRoutePath(u"/filters", filter.id)},
        });
    }
    return rows;
}

QVariantList SidebarCollectionSections::tagRows() const
{
    QVariantList rows;
    for (const Tag &tag : m_tags.shown) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), tag.id},
            {QStringLiteral("name"), tag.name},
            {QStringLiteral("color"), shownColor(tag.color, kNeutralTagColor)},
            {QStringLiteral("usage"), QString::number(tag.usageCount)},
            {QStringLiteral("route"), itemRoutePath(u"/tags", tag.id)},
        });
    }
    return rows;
}

void SidebarCollectionSections::go(const QString &route)
{
    if (m_seams.go)
        m_seams.go(route);
}

void SidebarCollectionSections::openFilter(const QString &filterId)
{
    go(itemRoutePath(u"/filters", filterId));
}

void SidebarCollectionSections::createFilter()
{
    if (m_seams.createFilter)
        m_seams.createFilter();
}

void SidebarCollectionSections::dropFilter(const QString &filterId, int slot)
{
    QStringList ids;
    for (const auto &filter : m_filters)
        ids.append(filter.id);
    const std::optional<QStringList> order = filterDropOrder(ids, filterId, slot);
    // No order means there is nothing to store, so neither the haptic feedback nor the reorder
    // call happens.
    if (!order)
        return;
    hapticFeedback();
    if (m_seams.reorderFilters)
        m_seams.reorderFilters(*order);
}

void SidebarCollectionSections::openTag(const QString &tagId)
{
    go(itemRoutePath(u"/tags", tagId));
}

void SidebarCollectionSections::openAllTags()
{
    go(QStringLiteral("/tags"));
}

void SidebarCollectionSections::openTagMenu(const QString &tagId, const QRectF &anchor)
{
    if (m_seams.openTagMenu)
        m_seams.openTagMenu(tagId, anchor);
}

void SidebarCollectionSections::hapticFeedback()
{
    if (m_seams.hapticFeedback)
        m_seams.hapticFeedback();
}

} // namespace quellory
