/*
 * Drives the tags page: it listens to the tags list and the sort order, and rebuild() derives the
 * page body and the rows of the used and unused lists from them and the search query. User actions
 * start detached coroutines that open editors and menus through the seams or write through the
 * providers; changes come back through the two watches. The coroutines that wait for a dialog or
 * menu hold a QPointer to the model and copies of the seams, as the page may be gone when the wait
 * ends, and test the pointer before touching the model.
 */
#include "features/organisation/tags/screen/tags_screen_model.h"

#include "features/organisation/tags/screen/tag_sort.h"
#include "features/organisation/public/tag_collections.h"
#include "features/organisation/tags/tag_menu.h"
#include "features/organisation/public/tag_mutations.h"
#include "platform/async/detach.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// The roles start after KeyRole so that they do not collide with the row key's role.
enum TagRowRole { nameRole = KeyedListModel::KeyRole + 1, colorRole, usageCountRole };

const QString kNeutralTagColor = QStringLiteral("#8A9199");

// Erases the value type, so that watches on different providers fit in one vector;
// shared_ptr<void> still destroys the right type.
template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

std::vector<KeyedItem> rowsOf(const TagList &tags)
{
    std::vector<KeyedItem> rows;
    rows.reserve(tags.size());
    for (const auto &tag : tags) {
        KeyedItem row;
        row.key = tag->id;
        row.values.insert(nameRole, tag->name);
        row.values.insert(colorRole, tag->color.value_or(kNeutralTagColor));
        row.values.insert(usageCountRole, tag->usageCount);
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList idsOf(const KeyedListModel &model)
{
    QStringList ids;
    for (const KeyedItem &row : model.items())
        ids << row.key;
    return ids;
}

QList<ChoiceMenuItem> tagActionEntries()
{
    return {{QStringLiteral("edit"), QStringLiteral("Rename & recolour…"), QString(), false, std::nullopt},
            {QStringLiteral("merge"), QStringLiteral("Merge into…"), QString(), false, std::nullopt},
            {QStringLiteral("delete"), QStringLiteral("Delete"), QString(), true, std::nullopt}};
}

QCoro::Task<> selectSort(ProviderContainer *container, TagSortOrder order)
{
    co_await container->notifier(tagSortProvider).select(order);
}

} // namespace

std::unique_ptr<KeyedListModel> makeTagRowsModel(QObject *parent)
{
    return std::make_unique<KeyedListModel>(QHash<int, QByteArray>{{nameRole, "name"},
                                                                   {colorRole, "color"},
                                                                   {usageCountRole, "usageCount"}},
                                            parent);
}

TagsScreenModel::TagsScreenModel(ProviderContainer &container, TagsScreenSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)), m_used(makeTagRowsModel(nullptr)),
      m_unused(makeTagRowsModel(nullptr))
{
    // The models have two owners. The smart pointers release them first, which also takes them off
    // the child list, so ~QObject() finds neither left to delete.
    m_used->setParent(this);
    m_unused->setParent(this);
    // Generic parameters let one handler serve both providers, whose value types differ.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(hold(m_container.listen(tagsProvider, changedAny)));
    m_watches.push_back(hold(m_container.listen(tagSortProvider, changedAny)));
    rebuild();
}

TagsScreenModel::~TagsScreenModel() = default;

QVariantMap TagsScreenModel::labels()
{
    return {{QStringLiteral("newTag"), QStringLiteral("New tag")},
            {QStringLiteral("searchHint"), QStringLiteral("Search tags…")},
            {QStringLiteral("sortTags"), QStringLiteral("Sort tags")},
            {QStringLiteral("emptyTitle"), QStringLiteral("No tags yet")},
            {QStringLiteral("emptyText"), QStringLiteral("Make one here, or add a tag to a task or note. Either way it "
                                                         "lands here, ready to rename, recolour or merge.")},
            {QStringLiteral("unused"), QStringLiteral("Unused")},
            {QStringLiteral("tagActions"), QStringLiteral("Tag actions")},
            {QStringLiteral("reorderTag"), QStringLiteral("Reorder tag")}};
}

QObject *TagsScreenModel::usedRows() const
{
    return m_used.get();
}

QObject *TagsScreenModel::unusedRows() const
{
    return m_unused.get();
}

void TagsScreenModel::rebuild()
{
    const auto state = m_container.read(tagsProvider);
    m_all = state.hasValue() ? state.value() : TagList{};
    m_order = m_container.read(tagSortProvider);
    m_body = tagsPageBody(m_all, m_query, m_order);
    // Both row models are filled before changed() goes out, so a handler that reads bodyKind or
    // the ids sees rows that belong to the same body.
    m_used->setItems(rowsOf(m_body.used));
    m_unused->setItems(rowsOf(m_body.unused));
    emit changed();
}

QString TagsScreenModel::subtitle() const
{
    return tagsPageSubtitle(m_all);
}

void TagsScreenModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    rebuild();
}

QString TagsScreenModel::searchToggleLabel() const
{
    return m_searchOpen ? QStringLiteral("Close search") : QStringLiteral("Search tags");
}

QString TagsScreenModel::sortWord() const
{
    return tagSortWord(m_order);
}

QString TagsScreenModel::bodyKind() const
{
    switch (m_body.kind) {
    case TagsPageBody::Kind::empty:
        return QStringLiteral("empty");
    case TagsPageBody::Kind::noMatch:
        return QStringLiteral("noMatch");
    case TagsPageBody::Kind::lists:
        break;
    }
    return QStringLiteral("lists");
}

QStringList TagsScreenModel::usedIds() const
{
    // The ids follow the displayed order, which is what the indices given to moveTag() count in.
    return idsOf(*m_used);
}

QStringList TagsScreenModel::unusedIds() const
{
    return idsOf(*m_unused);
}

void TagsScreenModel::toggleSearch()
{
    if (m_searchOpen) {
        closeSearch();
        return;
    }
    m_searchOpen = true;
    emit changed();
}

void TagsScreenModel::closeSearch()
{
    // Closing also drops the query, otherwise the list would stay filtered with the search closed;
    // rebuild() emits changed() for both.
    m_searchOpen = false;
    m_query.clear();
    rebuild();
}

std::optional<Tag> TagsScreenModel::listedTag(const QString &tagId) const
{
    // The lookup runs over the full list, so a tag that the query hides is found too. The answer
    // is a copy and outlives a rebuild().
    for (const auto &tag : m_all) {
        if (tag->id == tagId)
            return *tag;
    }
    return std::nullopt;
}

void TagsScreenModel::newTag()
{
    if (m_seams.openEditor)
        detach(runNewTag(this, m_seams), QStringLiteral("TagsScreen.newTag"));
}

QCoro::Task<> TagsScreenModel::runNewTag(QPointer<TagsScreenModel> self, TagsScreenSeams seams)
{
    // None comes back for a cancel or a create that is still queued; there is nothing to announce
    // then.
    const std::optional<Tag> created = co_await seams.openEditor(std::nullopt);
    if (!created || !self)
        co_return;
    // An open search could filter the new tag out of sight.
    if (self->m_searchOpen || !self->m_query.isEmpty())
        self->closeSearch();
    self->m_container.notifier(toastControllerProvider).show(tagCreatedToast(*created, self->m_order));
}

void TagsScreenModel::openSortMenu(double x, double y, double width, double height)
{
    if (m_seams.showMenu)
        detach(runSortMenu(this, m_seams, QRectF(x, y, width, height), sortWord()), QStringLiteral("TagsScreen.sort"));
}

QCoro::Task<> TagsScreenModel::runSortMenu(QPointer<TagsScreenModel> self, TagsScreenSeams seams, QRectF anchor,
                                           QString current)
{
    QList<ChoiceMenuItem> entries;
    // The custom order stands apart from the three computed ones.
    for (const TagSortOrder order : kTagSortOrders) {
        if (order == TagSortOrder::manual)
            entries.push_back(choiceMenuDivider());
        entries.push_back({tagSortWord(order), tagSortLabel(order), QString(), false, std::nullopt});
    }
    const std::optional<QString> chosen = co_await seams.showMenu(anchor, entries, current);
    if (chosen && self)
        self->chooseSort(*chosen);
}

void TagsScreenModel::chooseSort(const QString &word)
{
    // Nothing is rebuilt here: the new order arrives through the watch on tagSortProvider. An
    // unknown word selects usage.
    detach(selectSort(&m_container, tagSortFromWord(word)), QStringLiteral("TagsScreen.chooseSort"));
}

void TagsScreenModel::openTag(const QString &tagId)
{
    if (m_seams.go)
        m_seams.go(QStringLiteral("/tags/") + tagId);
}

void TagsScreenModel::openActions(const QString &tagId, double x, double y, bool atPoint)
{
    const std::optional<Tag> tag = listedTag(tagId);
    if (!tag || !m_seams.showMenu)
        return;
    // An anchor of size 0 stands for a point, such as a pointer position; without one the
    // placement is left to showMenu.
    const std::optional<QRectF> anchor = atPoint ? std::optional<QRectF>(QRectF(x, y, 0, 0)) : std::nullopt;
    detach(runActions(this, &m_container, m_seams, *tag, anchor), QStringLiteral("TagsScreen.actions"));
}

QCoro::Task<> TagsScreenModel::runActions(QPointer<TagsScreenModel> self, ProviderContainer *container,
                                          TagsScreenSeams seams, Tag tag, std::optional<QRectF> anchor)
{
    // `tag` is the copy taken when the menu opened; its id is looked up again after the wait,
    // since the tag may have been deleted or merged meanwhile.
    const std::optional<QString> chosen = co_await seams.showMenu(anchor, tagActionEntries(), std::nullopt);
    // Only while the row is still shown.
    if (!chosen || !self || !self->listedTag(tag.id))
        co_return;
    if (*chosen == u"edit" && seams.openEditor) {
        const std::optional<Tag> edited = co_await seams.openEditor(tag);
        // The result needs no handling: a change shows through the tags watch.
        Q_UNUSED(edited);
    } else if (*chosen == u"merge" && seams.openMerge) {
        const bool merged = co_await seams.openMerge(tag);
        Q_UNUSED(merged);
    } else if (*chosen == u"delete")
    {
        // The container is passed apart from self, so this call does not reach it through the
        // model; the callback reports whether the model still exists.
        const bool deleted = co_await deleteTagWithUndo(container, [self] { return !self.isNull(); }, tag);
        Q_UNUSED(deleted);
    }
}

void TagsScreenModel::deleteTag(const QString &tagId)
{
    const std::optional<Tag> tag = listedTag(tagId);
    if (!tag)
        return;
    const QPointer<TagsScreenModel> self(this);
    detach(deleteTagWithUndo(&m_container, [self] { return !self.isNull(); }, *tag),
           QStringLiteral("TagsScreen.delete"));
}

void TagsScreenModel::moveTag(int from, int to)
{
    // Outside the custom order without a query, the used rows are a part of the tags or sorted by
    // another rule, and their positions make no order worth storing.
    if (!m_body.reorderable)
        return;
    const std::optional<QStringList> order = tagDropOrder(usedIds(), from, to);
    if (!order)
        return;
    ErrorSnackbarTargets targets;
    ProviderContainer *container = &m_container;
    const QPointer<TagsScreenModel> self(this);
    // The toast target is looked up when it is needed, not now, and is null once the page is gone.
    targets.context = [self, container]() -> ToastController * {
        return self ? &container->notifier(toastControllerProvider) : nullptr;
    };
    targets.rootOverlay = targets.context;
    // The rows are not moved here; they follow when the tags list changes. The lambda holds the
    // ids by value, since `order` ends with this method.
    detach(ErrorSnackbar::guard(std::move(targets),
                                [container, ids = *order] {
                                    return container->notifier(tagMutationsProvider).reorderTags(ids);
                                }),
           QStringLiteral("TagsScreen.reorder"));
}

} // namespace quellory
