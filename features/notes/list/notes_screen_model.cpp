#include "features/notes/list/notes_screen_model.h"

#include "features/notes/data/note_bulk_actions.h"
#include "features/notes/data/note_repository.h"

#include "platform/router/entity_routes.h"
#include "core/time/date_labels.h"
#include "features/editor/document/plain_text.h"
#include "features/organisation/areas/organisation_data.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"
#include "features/tasks/detail/detail_seams.h"
#include "features/tasks/row/title_highlight.h"
#include "features/tasks/tokens/title_tokens.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"

#include <QUrl>
#include <QVariantMap>

namespace quellory {

namespace {

const QString kAreaPrefix = QStringLiteral("area:");
const QString kProjectPrefix = QStringLiteral("project:");

QString visibleTitle(const Note &note)
{
    const QString title = mentionTokensToPlainText(note.title);
    return title.trimmed().isEmpty() ? noteDisplayTitle(note) : title;
}

// The title as styled text: its mentions in their kinds' colours (links by their index among the
// title's mentions), the matches of `query` marked.
QString titleMarkup(const Note &note, const QString &query)
{
    if (mentionTokensToPlainText(note.title).trimmed().isEmpty())
        return visibleTitle(note);
    return mentionTitleMarkup(note.title, query);
}

// The journal day as the list shows it: the daily note's own day, else the local creation day.
QString journalDayText(const Note &note)
{
    return formatWeekdayDate(note.dailyNoteDate ? *note.dailyNoteDate : note.createdAt.toLocal());
}

// The places a note can be filed in: each area, then its projects and their sub-projects.
QList<std::pair<QString, QString>> placeEntries(const AreaWithProjectsList &areas)
{
    QList<std::pair<QString, QString>> entries;
    for (const auto &area : areas) {
        entries.push_back({kAreaPrefix + area->id, area->name});
        for (const auto &project : area->projects) {
            entries.push_back({kProjectPrefix + project->id, QStringLiteral("    ") + project->name});
            for (const auto &sub : project->subprojects)
                entries.push_back({kProjectPrefix + sub->id, QStringLiteral("        ") + sub->name});
        }
    }
    return entries;
}

} // namespace

QVariantMap noteRowData(const Note &note, const QString &dateText, const QString &query)
{
    return QVariantMap{{QStringLiteral("id"), note.id},
                       {QStringLiteral("title"), visibleTitle(note)},
                       {QStringLiteral("titleMarkup"), titleMarkup(note, query)},
                       {QStringLiteral("preview"), notePreviewText(note)},
                       {QStringLiteral("dateText"), dateText},
                       {QStringLiteral("pinned"), note.isPinned}};
}

QString mentionRouteInTitle(const QString &title, int index)
{
    const std::vector<TitleTokenSpan> mentions = titleMentions(title);
    if (index < 0 || std::size_t(index) >= mentions.size())
        return QString();
    const TitleTokenSpan &mention = mentions[std::size_t(index)];
    return entityRoutePath(mention.entityKind, mention.entityId).value_or(QString());
}

NotesScreenModel::NotesScreenModel(ProviderContainer &container, NotesScreenSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)),
      m_selection(new MultiSelectScaffold(container, QStringLiteral("notes_screen"), false, this))
{
    m_selection->setNoteActions(noteBulkActionConfigs(&container, m_selection->viewKey()));
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(noteFilterProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(filteredNotesForScreenProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(journalEntriesProvider, changedAny)));
    rebuild();
}

NotesScreenModel::~NotesScreenModel() = default;

void NotesScreenModel::rebuild()
{
    m_filter = m_container.read(noteFilterProvider);
    m_rows.clear();
    for (const auto &note : m_container.read(filteredNotesForScreenProvider))
        m_rows.push_back(noteRowData(*note, formatShortDate(note->updatedAt.toLocal()), m_filter.searchText));
    m_journalRows.clear();
    for (const auto &note : m_container.read(journalEntriesProvider))
        m_journalRows.push_back(noteRowData(*note, journalDayText(*note)));
    publishSelectable();
    emit changed();
}

void NotesScreenModel::publishSelectable()
{
    // Select all and ranges follow the rows of the shown tab.
    QStringList ids;
    for (const QVariant &row : m_tab == u"journal" ? m_journalRows : m_rows)
        ids.push_back(row.toMap().value(QStringLiteral("id")).toString());
    m_selection->setOrderedNoteIds(std::move(ids));
}

void NotesScreenModel::setTab(const QString &tab)
{
    if (tab == m_tab || (tab != u"notes" && tab != u"journal"))
        return;
    m_tab = tab;
    // A selection belongs to the list it was made in.
    m_selection->exit();
    publishSelectable();
    emit changed();
}

void NotesScreenModel::setSearchText(const QString &text)
{
    if (text != m_filter.searchText)
        m_container.notifier(noteFilterProvider).setSearchText(text);
}

QString NotesScreenModel::placeLabel() const
{
    const bool placed = m_filter.type == NotesFilterType::area || m_filter.type == NotesFilterType::project;
    return placed && m_filter.entityName ? *m_filter.entityName : QStringLiteral("Area or project");
}

QString NotesScreenModel::emptyText() const
{
    if (m_tab == u"journal")
        return QStringLiteral("No journal entries yet");
    return m_filter.searchText.trimmed().isEmpty() ? QStringLiteral("No notes here yet")
                                                    : QStringLiteral("No notes match your search");
}

void NotesScreenModel::choose(NotesFilter filter)
{
    filter.searchText = m_filter.searchText;
    detach(m_container.notifier(noteFilterProvider).save(std::move(filter)), QStringLiteral("NotesScreen.filter"));
}

void NotesScreenModel::chooseAll()
{
    choose(NotesFilter{NotesFilterType::all});
}

void NotesScreenModel::chooseInbox()
{
    choose(NotesFilter{NotesFilterType::inbox});
}

void NotesScreenModel::openPlaceMenu(double x, double y, double width, double height)
{
    if (m_seams.showMenu)
        detach(runPlaceMenu(this, QRectF(x, y, width, height)), QStringLiteral("NotesScreen.placeMenu"));
}

QCoro::Task<> NotesScreenModel::runPlaceMenu(QPointer<NotesScreenModel> self, QRectF anchor)
{
    const AsyncValue<AreaWithProjectsList> areas = self->m_container.read(destinationAreasProvider);
    const QList<std::pair<QString, QString>> entries = placeEntries(areas.hasValue() ? areas.value() : AreaWithProjectsList{});
    if (entries.isEmpty())
        co_return;
    const std::optional<QString> chosen = co_await self->m_seams.showMenu(anchor, entries);
    if (!self || !chosen)
        co_return;
    for (const auto &[value, label] : entries) {
        if (value != *chosen)
            continue;
        const bool isArea = value.startsWith(kAreaPrefix);
        const QString id = value.mid(isArea ? kAreaPrefix.size() : kProjectPrefix.size());
        self->choose(NotesFilter{isArea ? NotesFilterType::area : NotesFilterType::project, id, label.trimmed()});
    }
}

void NotesScreenModel::chooseCustom()
{
    if (m_seams.openFilterEditor)
        detach(runCustom(this), QStringLiteral("NotesScreen.custom"));
}

QCoro::Task<> NotesScreenModel::runCustom(QPointer<NotesScreenModel> self)
{
    const std::optional<FilterCriteria> criteria =
        co_await pickNotesFilterCriteria(&self->m_container, self->m_seams.openFilterEditor);
    if (self && criteria)
        self->choose(NotesFilter{NotesFilterType::custom, std::nullopt, std::nullopt, *criteria});
}

void NotesScreenModel::saveAsFilter()
{
    if (m_seams.openFilterEditor)
        detach(saveNotesFilterAsFilter(&m_container, m_seams.openFilterEditor), QStringLiteral("NotesScreen.saveAsFilter"));
}

void NotesScreenModel::openNote(const QString &noteId)
{
    if (m_seams.push)
        m_seams.push(QStringLiteral("/notes/") + QString::fromUtf8(QUrl::toPercentEncoding(noteId)));
}

void NotesScreenModel::openTitleMention(const QString &noteId, int index)
{
    std::optional<QString> title;
    for (const DecodedList<Note> &list : {m_container.read(filteredNotesForScreenProvider), m_container.read(journalEntriesProvider)})
        for (const auto &note : list)
            if (note && note->id == noteId)
                title = note->title;
    if (!title || !m_seams.push)
        return;
    if (const QString route = mentionRouteInTitle(*title, index); !route.isEmpty())
        m_seams.push(route);
}

bool NotesScreenModel::hasNoteMenu() const
{
    return bool(m_container.read(showNoteRowMenuProvider));
}

void NotesScreenModel::openNoteMenu(const QString &noteId, const QRectF &anchor)
{
    if (const ShowNoteRowMenu show = m_container.read(showNoteRowMenuProvider))
        show(noteId, anchor, m_selection->noteSelectionStarter(noteId));
}

} // namespace quellory
