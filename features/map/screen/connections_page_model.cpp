/*
 * Turns the discoveries that graphDiscoveriesProvider holds into rows for the found view, and
 * switches the page between that view and the map. In the found view, refresh reads the provider,
 * groups its connections under a head item and fills lookup tables under the same keys as the
 * rows, so a tap or verdict only has to pass a key back. Verdicts go through a runner that hides
 * or restores the discovery, while openings and the inbox go through seams that may be absent. The
 * page model owns the found, map and map start models and activates each one only when its view
 * first needs it.
 */
#include "features/map/screen/connections_page_model.h"

#include "core/time/date_labels.h"
#include "core/types/count_format.h"
#include "core/types/entity_kind.h"
#include "features/connections/public/link_mutations.h"
#include "features/connections/public/link_rows.h"
#include "features/map/graph_explorer.h"
#include "features/map/public/graph_state.h"
#include "features/map/screen/unfiled_moves.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>
#include <QStringList>

#include <exception>

namespace quellory {

namespace {

// Group heads and match rows live in separate tables, m_heads and m_matches. The verdict callback
// in the constructor rebuilds a row's key from this row prefix and the connection's id, so both
// places must keep using the same constant.
const QString kGroupPrefix = QStringLiteral("found-group:");
const QString kRowPrefix = QStringLiteral("found:");

// Titles can carry mention tokens, so they pass through here before they are shown, put in a label
// or compared with an explanation.
QString plain(const QString &markup)
{
    return mentionTokensToPlainText(markup).trimmed();
}

QString possibleMatches(qint64 count)
{
    return formatCountNoun(count, u"possible match", u"possible matches");
}

// Joins kind, completion and count: a completed task without a completion date and with two
// connections reads "Task · Done · 2 possible matches". The date follows "Done" only when
// completedAt is set, in local time.
QString headSubtitle(const DiscoveryEndpoint &head, std::size_t count)
{
    QStringList parts{entityKindLabelOrFallback(head.entityType)};
    if (head.isCompleted)
        parts << (head.completedAt ? QStringLiteral("Done ") + formatShortDate(head.completedAt->toLocal())
                                   : QStringLiteral("Done"));
    parts << possibleMatches(qint64(count));
    return parts.join(QStringLiteral(" · "));
}

// The connection, verdict and reason are taken by value because the coroutine can outlive the
// caller's copies. The container is a plain pointer and must live until the feedback has been
// sent. Source and target keep the connection's own direction, whichever end heads the group.
QCoro::Task<> sendFoundFeedback(ProviderContainer *providers, FoundConnection connection, QString verdict,
                                std::optional<QString> reason)
{
    RelationshipFeedbackTarget target{connection.id,
                                      {connection.source.entityType, connection.source.entityId},
                                      {connection.target.entityType, connection.target.entityId},
                                      connection.target.title,
                                      connection.target.entityType == u"person"};
    co_await LinkMutations(*providers).sendFeedback(std::move(target), std::move(verdict), std::move(reason));
}

// Starts from the kind's badge and adds the texts. The label joins title and subtitle with a full
// stop, and is the title alone when the subtitle is empty, as for a person's recent items.
QVariantMap headerRow(const QString &key, const DiscoveryEndpoint &entity, const QString &subtitle)
{
    const QString title = plain(entity.title);
    QVariantMap row = kindBadge(entity.entityType, entity.isCompleted);
    row.insert(
        {{QStringLiteral("key"), key},
         {QStringLiteral("title"), title},
         {QStringLiteral("subtitle"), subtitle},
         {QStringLiteral("completed"), entity.isCompleted},
         {QStringLiteral("label"), subtitle.isEmpty() ? title : title + QStringLiteral(". ") + subtitle}});
    return row;
}

// moveHomeItem recognises its rows by this prefix, so the two have to change together.
QString homeKey(const DiscoveryEndpoint &entity)
{
    return QStringLiteral("homeless:") + entity.key();
}

QString personKey(const QString &personId)
{
    return QStringLiteral("person:") + personId;
}

// The person is part of the key because one item can be recent for two people; keyed by the item
// alone, both rows would share one entry.
QString personItemKey(const QString &personId, const DiscoveryEndpoint &entity)
{
    return personKey(personId) + QLatin1Char('/') + entity.key();
}

// Dresses a person as an endpoint so that headerRow and openEntry treat people and items alike.
// canonicalId is filled as well, since openEntry opens by that id.
DiscoveryEndpoint personEndpoint(const PersonDiscovery &person)
{
    DiscoveryEndpoint entity;
    entity.entityType = QStringLiteral("person");
    entity.entityId = person.personId;
    entity.canonicalId = person.personId;
    entity.title = person.name;
    return entity;
}

} // namespace

QVariantList needsAHomeRows(const NeedsAHome &home)
{
    QVariantList rows;
    for (const NeedsAHomeItem &item : home.items) {
        QStringList subtitle{entityKindLabelOrFallback(item.entity.entityType)};
        if (item.createdAt)
            subtitle << QStringLiteral("Added ") + formatShortDate(item.createdAt->toLocal());
        // An unfiled item is never shown as done.
        DiscoveryEndpoint entity = item.entity;
        entity.isCompleted = false;
        QVariantMap row = headerRow(homeKey(entity), entity, subtitle.join(QStringLiteral(" · ")));
        row.insert(QStringLiteral("moveLabel"),
                   QStringLiteral("Move ") + row.value(QStringLiteral("title")).toString());
        rows << row;
    }
    return rows;
}

// Compares the service's total with the rows listed: 12 in total with 5 listed gives "See all 12
// in the Inbox", while 5 of 5 gives an empty text, which also turns showInbox off.
QString seeAllInInboxText(const NeedsAHome &home)
{
    if (home.total <= qint64(home.items.size()))
        return {};
    return QStringLiteral("See all ") + formatThousands(home.total) + QStringLiteral(" in the Inbox");
}

QVariantList peopleRows(const std::vector<PersonDiscovery> &people)
{
    QVariantList rows;
    for (const PersonDiscovery &person : people) {
        QVariantMap row =
            headerRow(personKey(person.personId), personEndpoint(person),
                      formatCountNoun(person.itemCount, u"item") + QStringLiteral(" in the last 30 days"));
        QVariantList items;
        for (const DiscoveryEndpoint &item : person.recentItems)
            items << headerRow(personItemKey(person.personId, item), item, QString());
        row.insert(QStringLiteral("items"), items);
        rows << row;
    }
    return rows;
}

// Groups keep the order in which their first connection appears, and connections keep theirs
// within a group: keys A, B, A give A with two connections and B with one. A connection without an
// entry in state.groups goes under its source.
std::vector<FoundGroup> buildFoundGroups(const DiscoveriesState &state)
{
    std::vector<FoundGroup> groups;
    // Holds positions in the vector, not pointers, because push_back can move the groups already
    // stored.
    QHash<QString, std::size_t> index;
    for (const FoundConnection &connection : state.page.items) {
        const QString key = state.groups.value(connection.id, connection.source.key());
        const auto found = index.constFind(key);
        if (found == index.cend()) {
            index.insert(key, groups.size());
            // The head is whichever end carries the group's key. Any key that is not the source's
            // selects the target, so state.groups has to name one of the two ends.
            groups.push_back(
                {connection.source.key() == key ? connection.source : connection.target, {connection}});
        } else {
            groups[*found].connections.push_back(connection);
        }
    }
    return groups;
}

// Describes the end opposite the head, in the shape the row builder and the verdict runner take.
// The match's id is the connection's id, not the item's, which is how the verdict callback finds
// the connection again.
LinkedEntity foundMatchEntity(const FoundConnection &connection, const DiscoveryEndpoint &head)
{
    const DiscoveryEndpoint &other =
        connection.source.key() == head.key() ? connection.target : connection.source;
    LinkedEntity match;
    match.id = connection.id;
    match.entityType = other.entityType;
    match.entityId = other.entityId;
    match.canonicalId = other.canonicalId;
    match.stackCount = other.stackCount;
    match.title = other.title;
    match.isCompleted = other.isCompleted;
    match.completedAt = other.completedAt;
    match.linkType = connection.linkType;
    match.relationType = connection.relationType;
    match.weight = connection.weight;
    match.explanation = connection.explanation;
    match.sourceKind = QStringLiteral("system");
    match.relationshipState = QStringLiteral("inferred");
    return match;
}

// True when the explanation only repeats what the group's heading already says. For a reference to
// the head "Garden plan", "Mentioned as 'Garden plan'" is redundant, whatever its case; the same
// text under the other end as head is not, because the reference must point at the head. refresh
// passes the negated result to the row.
bool isRedundantExplanation(const FoundConnection &connection, const DiscoveryEndpoint &head)
{
    if (connection.relationType != u"references" || connection.target.key() != head.key())
        return false;
    const QString explanation = connection.explanation.value_or(QString()).trimmed().toLower();
    const QString title = plain(head.title).toLower();
    // Without this, an empty title would make "mentioned as ''" count as a repeat of the heading.
    if (explanation.isEmpty() || title.isEmpty())
        return false;
    return explanation == u"mentioned by name" ||
           explanation == QStringLiteral("mentioned as '") + title + u'\'' ||
           explanation == QStringLiteral("found '") + title + QStringLiteral("' in the text");
}

// The verdict callback captures the container and the match table, not the model, so it reaches
// nothing else of the page. A key missing from the table would yield a default Match, so rows have
// to be in it before a verdict can be given.
FoundConnectionsModel::FoundConnectionsModel(ProviderContainer &providers, FoundViewSeams seams,
                                             QObject *parent)
    : QObject(parent), m_providers(providers), m_seams(std::move(seams)),
      m_runner(providers, [providers = &providers, matches = m_matches](LinkedEntity match, QString verdict,
                                                                        std::optional<QString> reason) {
          // The connection as the page held it when the row was built.
          const Match found = matches->value(kRowPrefix + match.id);
          return sendFoundFeedback(providers, found.connection, std::move(verdict), std::move(reason));
      })
{
}

FoundConnectionsModel::~FoundConnectionsModel() = default;

// Safe to repeat, as m_watch marks the first call. The direct refresh shows the provider's present
// value without waiting for a change.
void FoundConnectionsModel::activate()
{
    if (m_watch)
        return;
    m_watch = holdSubscription(
        m_providers.listen(graphDiscoveriesProvider, [this](const auto &, const auto &) { refresh(); }));
    refresh();
}

// Rebuilds everything the view shows from the provider's current value, and ends in `changed` on
// both paths.
void FoundConnectionsModel::refresh()
{
    const AsyncValue<DiscoveriesState> value = m_providers.read(graphDiscoveriesProvider);
    // Only a missing value leads to the error or loading state; an error that still carries a
    // value falls through and shows that value. This branch leaves the earlier groups and entries
    // in place, so the view has to go by m_state.
    if (!value.hasValue()) {
        m_state = value.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
        m_errorText = value.hasError() ? value.errorMessage() : QString();
        // An existing skeleton is kept through repeated loading notices, so its animation does not
        // start over; an error drops it.
        if (!value.hasError() && !m_skeleton)
            m_skeleton = std::make_unique<SkeletonLoader>(m_providers.scheduler(),
                                                          QStringLiteral("what Quellory found"), false, this);
        else if (value.hasError())
            m_skeleton.reset();
        emit changed();
        return;
    }
    // Its sweep stops, and the view lets go of it (the signal below) before it goes.
    const std::unique_ptr<SkeletonLoader> placeholder = std::move(m_skeleton);
    if (placeholder)
        placeholder->retire();
    m_discoveries = value.value();
    m_state = m_discoveries.loaded ? QStringLiteral("ready") : QStringLiteral("hidden");
    // An empty first page with a cursor does not count as empty, because more can still be loaded.
    // The side column counts too: one unfiled item or one person is enough to keep the empty text
    // away.
    m_empty = m_discoveries.page.items.empty() && !m_discoveries.page.nextCursor &&
              (!m_discoveries.needsAHome || m_discoveries.needsAHome->items.empty()) &&
              (!m_discoveries.people || m_discoveries.people->empty());
    m_groups.clear();
    m_heads.clear();
    for (const FoundGroup &group : buildFoundGroups(m_discoveries)) {
        const QString key = kGroupPrefix + group.head.key();
        m_heads.insert(key, group.head);
        QVariantList rows;
        for (const FoundConnection &connection : group.connections) {
            const QString rowKey = kRowPrefix + connection.id;
            // The table is not cleared with the groups, so a row that has left the list can still
            // be resolved by a verdict under way. A connection that comes back overwrites its
            // entry.
            m_matches->insert(rowKey, Match{connection, group.head});
            rows << possibleMatchRow(rowKey, foundMatchEntity(connection, group.head),
                                     !isRedundantExplanation(connection, group.head));
        }
        const QString title = plain(group.head.title);
        const QString subtitle = headSubtitle(group.head, group.connections.size());
        QVariantMap entry = kindBadge(group.head.entityType, group.head.isCompleted);
        entry.insert({{QStringLiteral("key"), key},
                      {QStringLiteral("title"), title},
                      {QStringLiteral("subtitle"), subtitle},
                      {QStringLiteral("completed"), group.head.isCompleted},
                      {QStringLiteral("label"), title + QStringLiteral(". ") + subtitle},
                      {QStringLiteral("rows"), rows}});
        m_groups << entry;
    }
    fillSideColumn();
    emit changed();
}

// Rows and m_entries come from the same discoveries through the same key functions. A row whose
// key is built differently here would show but not open.
void FoundConnectionsModel::fillSideColumn()
{
    m_entries.clear();
    m_homeItems = m_discoveries.needsAHome ? needsAHomeRows(*m_discoveries.needsAHome) : QVariantList();
    if (m_discoveries.needsAHome) {
        for (const NeedsAHomeItem &item : m_discoveries.needsAHome->items)
            m_entries.insert(homeKey(item.entity), item.entity);
    }
    m_people = m_discoveries.people ? peopleRows(*m_discoveries.people) : QVariantList();
    if (m_discoveries.people) {
        for (const PersonDiscovery &person : *m_discoveries.people) {
            m_entries.insert(personKey(person.personId), personEndpoint(person));
            for (const DiscoveryEndpoint &item : person.recentItems)
                m_entries.insert(personItemKey(person.personId, item), item);
        }
    }
}

// The rows outlive a refresh that finds no value, so the state has to be tested as well as the
// list.
bool FoundConnectionsModel::homeShown() const
{
    return m_state == u"ready" && !m_homeItems.isEmpty();
}

// Shows the service's total, which can exceed the number of rows listed.
QString FoundConnectionsModel::homeCount() const
{
    return m_discoveries.needsAHome ? formatThousands(m_discoveries.needsAHome->total) : QString();
}

QString FoundConnectionsModel::homeLabel() const
{
    const qint64 total = m_discoveries.needsAHome ? m_discoveries.needsAHome->total : 0;
    return QStringLiteral("Needs a home, ") + formatCountNoun(total, u"item");
}

QString FoundConnectionsModel::inboxLinkText() const
{
    return m_discoveries.needsAHome ? seeAllInInboxText(*m_discoveries.needsAHome) : QString();
}

bool FoundConnectionsModel::peopleShown() const
{
    return m_state == u"ready" && !m_people.isEmpty();
}

QString FoundConnectionsModel::peopleCount() const
{
    return formatThousands(m_people.size());
}

QString FoundConnectionsModel::peopleLabel() const
{
    return QStringLiteral("People, ") + formatCountNoun(m_people.size(), u"person", u"people");
}

// Serves unfiled items, people and people's recent items alike. A key that the last refresh no
// longer holds is ignored.
void FoundConnectionsModel::openEntry(const QString &key)
{
    const auto entry = m_entries.constFind(key);
    if (entry != m_entries.cend() && m_seams.open)
        m_seams.open(entry->entityType, entry->canonicalId);
}

// The rectangle is where the menu is anchored. m_entries also holds people and their items, so the
// prefix test limits moving to unfiled rows.
void FoundConnectionsModel::moveHomeItem(const QString &key, double x, double y, double width, double height)
{
    const auto entry = m_entries.constFind(key);
    if (entry == m_entries.cend() || !key.startsWith(u"homeless:"))
        return;
    ProviderContainer *providers = &m_providers;
    ErrorSnackbarTargets snackbar;
    // The token is tested first, so once the model is gone the container is not touched; a null
    // context then stands for no place to show the snackbar.
    snackbar.context = [alive = m_alive.token(), providers]() -> ToastController * {
        return alive && !providers->isDisposed() ? &providers->notifier(toastControllerProvider) : nullptr;
    };
    detach(moveUnfiledItem(
               providers, {entry->entityType, entry->entityId}, MenuAnchor(QRectF(x, y, width, height)),
               [alive = m_alive.token()] { return bool(alive); }, std::move(snackbar)),
           QStringLiteral("Found.move"));
}

void FoundConnectionsModel::showInbox()
{
    if (m_seams.openInbox && !inboxLinkText().isEmpty())
        m_seams.openInbox();
}

// The clock comes from the seam when there is one, else from the system in UTC; headings and empty
// texts all count their days from here.
int FoundConnectionsModel::days() const
{
    return foundWindowDays(m_discoveries.since,
                           m_seams.now ? m_seams.now()
                                       : DateTime::fromQDateTime(QDateTime::currentDateTimeUtc()));
}

QString FoundConnectionsModel::emptyHeading() const
{
    return QStringLiteral("Nothing new in the last ") + formatCountNoun(days(), u"day");
}

QString FoundConnectionsModel::emptyText()
{
    return QStringLiteral(
        "When a task or note you save names a person, or is about the same thing as another item, "
        "Quellory lists the two here as a possible match. Tasks and notes with no project or area "
        "wait here too.");
}

QString FoundConnectionsModel::heading() const
{
    return QStringLiteral("Last ") + formatCountNoun(days(), u"day");
}

// Empty for a total of zero, so the count disappears instead of showing 0.
QString FoundConnectionsModel::countLabel() const
{
    return m_discoveries.total >= 1 ? foundCountLabel(m_discoveries.total, m_discoveries.truncated)
                                    : QString();
}

// Spells the count out: a truncated total of 50 over seven days reads "Last 7 days, more than 50
// possible matches".
QString FoundConnectionsModel::headingLabel() const
{
    return heading() + QStringLiteral(", ") +
           (m_discoveries.truncated ? QStringLiteral("more than ") : QString()) +
           possibleMatches(m_discoveries.total);
}

// Looks at the connections alone, unlike m_empty: it can show while unfiled items or people fill
// the side column.
QString FoundConnectionsModel::noneNote() const
{
    if (!m_discoveries.page.items.empty() || m_discoveries.page.nextCursor)
        return {};
    return QStringLiteral("Nothing new in the last ") + formatCountNoun(days(), u"day") +
           QStringLiteral(
               ". When a task or note you save names a person, or is about the same thing as another "
               "item, Quellory lists the two here as a possible match.");
}

void FoundConnectionsModel::openHead(const QString &groupKey)
{
    const auto head = m_heads.constFind(groupKey);
    if (head != m_heads.cend() && m_seams.open)
        m_seams.open(head->entityType, head->canonicalId);
}

// Opens the end opposite the group's head, by canonical id where there is one, and reports the
// click under the connection's id.
void FoundConnectionsModel::openMatch(const QString &key)
{
    const auto found = m_matches->constFind(key);
    if (found == m_matches->cend())
        return;
    if (m_seams.reportLinkClick)
        m_seams.reportLinkClick(found->connection.id);
    const LinkedEntity match = foundMatchEntity(found->connection, found->head);
    if (m_seams.open)
        m_seams.open(match.entityType, match.canonicalId.value_or(match.entityId));
}

// Shared path of confirm and reject. The runner gets one step that hides the discovery and one
// that brings it back.
void FoundConnectionsModel::act(const QString &key, bool confirming)
{
    const auto found = m_matches->constFind(key);
    if (found == m_matches->cend())
        return;
    ProviderContainer *providers = &m_providers;
    // Copied out of the table so that the steps hold neither the model nor an entry that a later
    // refresh can overwrite.
    const QString id = found->connection.id;
    MatchSteps steps{[providers, id] { hideDiscovery(*providers, id); },
                     [providers, id] { restoreDiscovery(*providers, id); }};
    const LinkedEntity match = foundMatchEntity(found->connection, found->head);
    // A rejection also passes on the kind of the group's head, which the match itself does not
    // carry, as it describes the other end.
    if (confirming)
        m_runner.confirm(match, std::move(steps));
    else
        m_runner.reject(match, std::move(steps), found->head.entityType);
}

void FoundConnectionsModel::confirm(const QString &key)
{
    act(key, true);
}

void FoundConnectionsModel::reject(const QString &key)
{
    act(key, false);
}

void FoundConnectionsModel::showMore()
{
    if (m_loadingMore || !hasMore())
        return;
    runShowMore();
}

// The model can be destroyed while the page loads, so the token and the container pointer are
// taken before the wait, and no member is touched after it until the token has been tested.
QCoro::Task<> FoundConnectionsModel::runShowMore()
{
    const auto alive = m_alive.token();
    ProviderContainer *providers = &m_providers;
    // Set before the first suspension, so a second showMore returns at its guard while this load
    // runs.
    m_loadingMore = true;
    emit changed();
    std::exception_ptr failure;
    try {
        co_await loadMoreDiscoveries(*providers);
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the alive test on purpose: the log line and toast need only the container, so a
    // failure is reported even after the page has closed.
    if (failure) {
        logLine(QStringLiteral("[Found] more possible matches failed: ") + exceptionMessage(failure));
        showErrorToast(providers->notifier(toastControllerProvider),
                       QStringLiteral("Couldn't load more possible matches."));
    }
    if (!alive)
        co_return;
    m_loadingMore = false;
    emit changed();
}

// Only invalidates; the new state reaches the view through the listener that activate registered.
void FoundConnectionsModel::retry()
{
    m_providers.invalidate(graphDiscoveriesProvider);
}

// Takes ownership of both models by becoming their parent, so callers must not delete them. The
// page starts on the map only for a focused item.
ConnectionsPageModel::ConnectionsPageModel(ProviderContainer &providers, FoundConnectionsModel *found,
                                           ConnectionsGraphScreenModel *map, Seams seams, QObject *parent)
    : QObject(parent), m_providers(providers), m_found(found), m_map(map), m_canGoBack(seams.canGoBack),
      m_back(std::move(seams.back)), m_isCurrent(std::move(seams.isCurrent))
{
    found->setParent(this);
    map->setParent(this);
    // The start model's callbacks test this pointer before use, as it turns null when the page is
    // destroyed.
    const QPointer<ConnectionsPageModel> self(this);
    m_mapStart = new MapStartModel(providers,
                                   {[self](const QString &key) {
                                        if (!self)
                                            return;
                                        // The focus is set first so that it is in place when
                                        // openMap activates the map.
                                        focusEntityInGraph(self->m_providers, key);
                                        self->openMap();
                                    },
                                    [self] {
                                        if (self)
                                            self->openMap();
                                    },
                                    std::move(seams.findItem)},
                                   this);
    // A context item without a focused one leaves the page on "found" but with m_mapOpen already
    // true, so switching to the map later skips the start.
    const bool focused = providers.read(graphFocusEntityProvider).has_value();
    m_mapOpen = mapStartsOpen();
    m_view = focused ? QStringLiteral("map") : QStringLiteral("found");
    connect(m_found, &FoundConnectionsModel::changed, this, [this] {
        activateShownMap();
        emit changed();
    });
    connect(m_map, &ConnectionsGraphScreenModel::coverChanged, this, [this] {
        emit mapViewChanged();
        surroundingsChanged();
    });
    // When the page starts on the map, the found list stays unread until setView first switches to
    // it.
    if (!focused) {
        m_foundShown = true;
        m_found->activate();
    }
    activateShownMap();
}

bool ConnectionsPageModel::mapStartsOpen() const
{
    return m_providers.read(graphFocusEntityProvider).has_value() ||
           m_providers.read(graphContextEntityProvider).has_value();
}

// Starts the map anew once this page is on top again after being covered. It does nothing while
// another page is still above, or when m_isCurrent says the page is not the current one; without
// that seam the page counts as current.
void ConnectionsPageModel::surroundingsChanged()
{
    if (!m_map->covered() || !m_map->onTop() || (m_isCurrent && !m_isCurrent()))
        return;
    m_map->uncover();
    releaseGraphState(m_providers);
    m_map->startAfresh();
    ++m_mapBuild;
    // Read after releaseGraphState, so the choice between start and map follows what is left of
    // the graph state, not what it was while covered.
    m_mapOpen = mapStartsOpen();
    activateShownMap();
    emit changed();
    emit mapViewChanged();
}

// The flag changes before activateShownMap, which picks the model to activate by it. With the
// found view showing, nothing loads yet.
void ConnectionsPageModel::openMap()
{
    if (m_mapOpen)
        return;
    m_mapOpen = true;
    activateShownMap();
    emit changed();
}

// Goes back to the start without resetting the map model, so openMap later returns to the same
// one.
void ConnectionsPageModel::leaveMap()
{
    if (!m_mapOpen)
        return;
    m_mapOpen = false;
    activateShownMap();
    emit changed();
}

// The start's lists and the map's items load only once they are in view.
void ConnectionsPageModel::activateShownMap()
{
    // Runs after every change of view, map or found list, so it may activate the same model
    // repeatedly and counts on activate allowing that.
    if (view() != u"map")
        return;
    if (m_mapOpen)
        m_map->activate();
    else
        m_mapStart->activate();
}

// Unknown names and the current view are ignored without a signal. m_foundShown makes the first
// switch to "found" activate its list, and later switches reuse it.
void ConnectionsPageModel::setView(const QString &view)
{
    if (view == m_view || (view != u"found" && view != u"map"))
        return;
    m_view = view;
    if (view == u"found" && !m_foundShown) {
        m_foundShown = true;
        m_found->activate();
    }
    activateShownMap();
    emit changed();
}

void ConnectionsPageModel::back()
{
    if (m_back)
        m_back();
}

} // namespace quellory
