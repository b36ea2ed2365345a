/*
 * Turns two providers, the tags list and the contents of one tag, into the plain state, texts and
 * section maps the page binds to. The constructor listens to both, and rebuild() reads them again
 * on a change in either, then emits changed() once. retry() just invalidates the contents, so its
 * outcome comes back by the same route. Opening an item and going back are left to the seams,
 * either of which may be unset.
 */
#include "features/organisation/tags/screen/tag_page_model.h"

#include "core/api/error_presentation.h"
#include "core/types/entity_kind.h"
#include "features/organisation/public/tags_page_rules.h"
#include "features/organisation/public/tag_collections.h"
#include "features/organisation/tags/tag_repository.h"

#include <QColor>

namespace quellory {

namespace {

// shared_ptr<void> remembers how to destroy the concrete subscription, so subscriptions to
// different value types can share the vector m_watches.
template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

// HexRgb leaves out the alpha byte: an ARGB of 0xFF3A7BD5 becomes "#3A7BD5".
QString kindColor(const QString &kind)
{
    return QColor::fromRgba(entityKindColor(kind).argb).name(QColor::HexRgb).toUpper();
}

// The kind icon's code point, drawn through the theme's icon font.
int kindIcon(const QString &kind)
{
    return int(entityKindIcon(kind).codePoint);
}

QVariantList sectionsOf(const TagContents &contents)
{
    QVariantList sections;
    for (const TagContentSection &section : tagContentSections(contents)) {
        QVariantList items;
        for (const auto &item : section.items)
            items.push_back(QVariantMap{{QStringLiteral("id"), item->id},
                                        {QStringLiteral("name"), item->name},
                                        {QStringLiteral("subtitle"), item->subtitle.value_or(QString())}});
        sections.push_back(QVariantMap{{QStringLiteral("label"), section.label},
                                       {QStringLiteral("kind"), section.kind},
                                       {QStringLiteral("color"), kindColor(section.kind)},
                                       {QStringLiteral("icon"), kindIcon(section.kind)},
                                       {QStringLiteral("count"), section.count},
                                       {QStringLiteral("items"), items}});
    }
    return sections;
}

} // namespace

TagPageModel::TagPageModel(ProviderContainer &container, QString tagId, TagPageSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_tagId(std::move(tagId)), m_seams(std::move(seams))
{
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(hold(m_container.listen(tagsProvider, changedAny)));
    m_watches.push_back(hold(m_container.listen(tagContentsProvider(m_tagId), changedAny)));
    rebuild();
}

TagPageModel::~TagPageModel() = default;

QString TagPageModel::emptyText()
{
    return QStringLiteral("Nothing in your workspace carries this tag yet. Apply the tag to tasks, notes, people, or "
                          "organizations to see them here.");
}

void TagPageModel::rebuild()
{
    // The list and the contents are separate sources: the tag may be listed while its contents
    // still load, or be missing from the list while they are present.
    m_listed = m_container.notifier(tagsProvider).findTag(m_tagId);
    const AsyncValue<TagContents> contents = m_container.read(tagContentsProvider(m_tagId));
    m_contentsName.reset();
    m_sections.clear();
    // Loading is tested first, so during a load neither sections nor a contents name are offered,
    // and title() falls back to the listed name or "#Tag".
    if (contents.isLoading()) {
        m_state = QStringLiteral("loading");
    } else if (contents.hasError()) {
        m_state = QStringLiteral("error");
        m_errorMessage = toUserFacingError(contents.error()).message;
    } else if (contents.hasValue()) {
        m_contentsName = contents.value().tagName;
        m_sections = sectionsOf(contents.value());
        // Kinds without items yield no section, so an empty list here means that nothing carries
        // the tag.
        m_state = m_sections.isEmpty() ? QStringLiteral("empty") : QStringLiteral("loaded");
    }
    emit changed();
}

QString TagPageModel::title() const
{
    return tagPageTitle(m_listed, m_contentsName);
}

QString TagPageModel::chipColor() const
{
    return m_listed && m_listed->color ? *m_listed->color : QString();
}

void TagPageModel::retry()
{
    m_container.invalidate(tagContentsProvider(m_tagId));
}

void TagPageModel::openItem(const QString &kind, const QString &id)
{
    // Calling an unset std::function would throw.
    if (m_seams.openItem)
        m_seams.openItem(kind, id);
}

void TagPageModel::back()
{
    if (m_seams.back)
        m_seams.back();
}

} // namespace quellory
