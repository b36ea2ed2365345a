/*
 * Builds what the notes screen shows from a set of watched providers and turns the user's actions
 * into provider writes or calls on the seams. A change in any watched provider runs rebuild(),
 * which reads its inputs afresh and makes the note rows either on the spot or, for a long list, on
 * a worker. Both ways end in publishRows(), so the rows, the drag groups and the selectable ids
 * change together. A chosen filter, sort or search text is not put into the members directly: it
 * goes to a notifier, and the members follow when that notifier's change comes back through
 * rebuild(). Only the tab is set here at once.
 */
#include "features/notes/public/notes_screen_model.h"

#include "features/notes/public/note_bulk_actions.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/public/note_list_drag.h"
#include "features/notes/list/note_list_screens.h"
#include "features/notes/list/note_list_view.h"
#include "features/notes/public/note_row_menu.h"

#include "core/store/collections/collection_providers.h"
#include "core/sync/refresh/pending_entity_ids.h"
#include "core/time/date_labels.h"
#include "core/types/count_format.h"
#include "core/types/enum_table.h"
#include "core/types/small_helpers.h"
#include "features/editor/public/plain_text.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_collections.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/task_count_providers.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/note_sort.h"
#include "features/tasks/public/swipe_tracker.h"
#include "features/tasks/public/title_highlight.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "platform/router/entity_routes.h"

#include <QCoro/QCoroFuture>
#include <QUrl>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

#include <tuple>

namespace quellory {

namespace {

// One word serves as the scope of the sort preference, the pending ids and the drag controller,
// and as the key of the unpinned drag group, so a new value touches all of them.
const QString kNotesScope = QStringLiteral("notes");
const QString kPinnedGroup = QStringLiteral("pinned");
// The two prefixes keep area and project ids apart within one set of keys. chooseChip() cuts them
// off the chips' keys again, so the chips have to be keyed with the same prefixes.
const QString kAreaChip = QStringLiteral("area:");
const QString kProjectChip = QStringLiteral("project:");

// The journal day as the list shows it: the daily note's own day, else the local creation day.
QString journalDayText(const Note &note)
{
    // The creation time is moved to local time before its day is taken: 23:30 UTC belongs to the
    // next day for a user two hours east. A daily note's date is used as it stands.
    return formatWeekdayDate(note.dailyNoteDate ? *note.dailyNoteDate : note.createdAt.toLocal());
}

// The name and colour a row's location label shows: a project's (its colour, else its area's), or
// an area's.
struct PlaceLabel {
    QString name;
    // Empty when neither the place nor a parent above it has a colour.
    QString color;
};
using PlaceLabels = std::map<QString, PlaceLabel>;

// A missing colour is taken from the level above: in a red area, a project without a colour
// becomes red, and so does its subproject without one. If the project is blue, that subproject is
// blue instead.
PlaceLabels placeLabels(const AreaWithProjectsList &areas)
{
    PlaceLabels labels;
    for (const auto &area : areas) {
        const QString areaColor = area->color.value_or(QString());
        labels[kAreaChip + area->id] = {area->name, areaColor};
        for (const auto &project : area->projects) {
            const QString projectColor = project->color.value_or(areaColor);
            labels[kProjectChip + project->id] = {project->name, projectColor};
            for (const auto &sub : project->subprojects)
                labels[kProjectChip + sub->id] = {sub->name, sub->color.value_or(projectColor)};
        }
    }
    return labels;
}

// The project wins when a note has both a project and an area. A note with neither looks up the
// empty key, which no label has because each stored key starts with a prefix, so it gets no label.
// The same happens for a place that is not among the labels, such as while the areas are not
// loaded.
std::optional<PlaceLabel> placeOf(const Note &note, const PlaceLabels &labels)
{
    const QString key = note.projectId ? kProjectChip + *note.projectId
                                       : (note.areaId ? kAreaChip + *note.areaId : QString());
    const auto found = labels.find(key);
    return found == labels.end() ? std::nullopt : std::optional(found->second);
}

// The filter bar's one role: the chip's map.
constexpr int kChipRole = KeyedListModel::KeyRole + 1;

// "label" stays without the count, which only "text" carries: a label "Work" with count 3 has the
// text "Work (3)". chooseChip() stores the label as the area's or project's name, so a count added
// there would end up in the filter.
QVariantMap chipData(const NotesFilterChip &chip)
{
    return QVariantMap{
        {QStringLiteral("key"), chip.key},
        {QStringLiteral("label"), chip.label},
        {QStringLiteral("text"),
         chip.count ? chip.label + QStringLiteral(" (") + QString::number(*chip.count) + QLatin1Char(')')
                    : chip.label},
        {QStringLiteral("accessibleName"), chip.accessibleName()},
        {QStringLiteral("color"), chip.color.value_or(QString())},
        {QStringLiteral("icon"), chip.icon},
        {QStringLiteral("bold"), chip.bold},
        {QStringLiteral("selected"), chip.selected},
        {QStringLiteral("tappable"), chip.tappable}};
}

} // namespace

// The title's runs for a row that draws its mentions as chips; none for a title without one.
static QVariantList titleParts(const QString &displayTitle, const QString &query)
{
    const std::vector<TitlePart> parts = mentionTitleParts(displayTitle, query);
    QVariantList shown;
    // A single part that is no mention is the whole title as plain text. An empty list tells the
    // row that there are no chips to draw.
    if (parts.size() == 1 && !parts.front().mention)
        return shown;
    for (const TitlePart &part : parts) {
        QVariantList ranges;
        // The explicit QVariant keeps each pair as one element. Appending a bare QVariantList
        // would add its items one by one, so the ranges 2 to 5 and 8 to 9 would arrive as four
        // loose numbers.
        for (const auto &[start, end] : part.highlight)
            ranges.append(QVariant(QVariantList{start, end}));
        shown.append(QVariantMap{{QStringLiteral("mention"), part.mention},
                                 {QStringLiteral("markup"), part.markup},
                                 {QStringLiteral("name"), part.name},
                                 {QStringLiteral("kindLabel"), part.kindLabel},
                                 {QStringLiteral("kindGlyph"), part.kindGlyph},
                                 {QStringLiteral("color"), part.color},
                                 {QStringLiteral("index"), part.index},
                                 {QStringLiteral("opens"), part.opens},
                                 {QStringLiteral("highlight"), ranges}});
    }
    return shown;
}

// A row's texts from its display title, worked out once per row: for an untitled note that title
// and the preview each read the whole stored body. The "titleMarkup" is the title as styled text:
// its mentions in their kinds' colours (links by their index among the title's mentions), the
// matches of `query` marked; an untitled note's first line escaped the same way.
static QVariantMap noteRowTexts(const Note &note, const QString &displayTitle, const QString &dateText,
                                const QString &query, const QString &preview)
{
    return QVariantMap{{QStringLiteral("id"), note.id},
                       {QStringLiteral("titleParts"), titleParts(displayTitle, query)},
                       {QStringLiteral("title"), mentionTokensToPlainText(displayTitle)},
                       {QStringLiteral("titleMarkup"), mentionTitleMarkup(displayTitle, query)},
                       {QStringLiteral("preview"), preview},
                       {QStringLiteral("dateText"), dateText},
                       {QStringLiteral("pinned"), note.isPinned}};
}

QVariantMap noteRowData(const Note &note, const QString &dateText, const QString &query)
{
    return noteRowTexts(note, noteDisplayTitle(note), dateText, query, notePreviewText(note));
}

// The date text stays empty here. A row of the notes list gets its time from addNoteListRowMeta(),
// which has to run afterwards because it reads the title set here.
QVariantMap noteListRowTexts(const Note &note, const QString &query)
{
    return noteRowTexts(note, noteDisplayTitle(note), QString(), query, noteRowPreviewText(note));
}

namespace {

// The cached tags of notes, read from the tag index once for a whole list rather than through a
// provider made for each row (thousands of them for a long list).
class NoteTagNames {
public:
    // Both providers are read once, so the object is a snapshot: a tag renamed later shows only
    // through a new object, which each rebuild() makes.
    explicit NoteTagNames(ProviderContainer &container)
        : m_index(container.read(entityTagsCacheProvider)), m_byId(container.read(tagsByIdProvider)),
          m_kind(enumJsonWord(TaggableEntityType::note))
    {
    }

    // Answers an empty list when there is no index or the note has no entry in it.
    QStringList of(const QString &noteId) const
    {
        QStringList names;
        const EntityTagIndex::Entry *entry = m_index ? m_index->find(m_kind, noteId) : nullptr;
        if (!entry)
            return names;
        // An id without a known tag is skipped rather than shown as a blank name, so there can be
        // fewer names than ids.
        for (const QString &id : m_index->tagIds(*entry))
            if (const auto tag = m_byId.value(id))
                names << tag->name;
        return names;
    }

private:
    EntityTagIndexRef m_index;
    TagsById m_byId;
    // The kind word of a note's keys in the index.
    QString m_kind;
};

} // namespace

// What the notes list's rows are made from, read on the window's thread; all of it is immutable or
// a copy, so the rows of a long list are made from it on a worker.
struct NoteRowInputs {
    DecodedList<Note> pinned;
    DecodedList<Note> unpinned;
    NoteSortOption sort = NoteSortOption::dateModified;
    // Shared ownership keeps the titles and keys alive for the worker even after their notifiers
    // have moved on to newer ones.
    std::shared_ptr<const NoteSearchTitles> titles;
    std::shared_ptr<const NoteListKeys> keys;
    // Its search text becomes the query of each row, so the marked matches belong to the same
    // filter the inputs were read with.
    NotesFilter filter;
    PlaceLabels places;
    std::set<QString> pending;
    NoteTagNames tags;
};

// The items and groups come from one pass, and each item names its group and its index there, so
// they are only valid as a pair. The type stands outside the unnamed namespace because member
// functions of the model take it as a parameter.
struct BuiltNoteRows {
    std::vector<KeyedItem> items;
    std::vector<NoteDragGroup> groups;
};

namespace {

// Reads nothing but its input, no provider and no member of the model, which is what lets it run
// on a worker as well as on the window's thread. Keep it that way when a row needs a new value:
// add the value to NoteRowInputs and read it in rebuild().
BuiltNoteRows buildNoteRows(const NoteRowInputs &in)
{
    std::vector<NoteRowSource> rows;
    // The order matters: entries pick their group by position, 0 for pinned and 1 for the rest.
    // Both groups exist before the loop and none is added in it, so the reference taken below
    // stays valid.
    std::vector<NoteDragGroup> groups{{kPinnedGroup, {}}, {kNotesScope, {}}};
    for (const NoteListEntry &entry :
         noteListEntries(in.pinned, in.unpinned, in.sort, in.titles.get(), in.keys.get())) {
        const Note &note = *entry.note;
        const std::optional<PlaceLabel> place =
            noteRowShowsLocation(note, in.filter) ? placeOf(note, in.places) : std::nullopt;
        NoteDragGroup &group = groups[entry.pinned ? 0 : 1];
        rows.push_back({.note = entry.note,
                        .query = in.filter.searchText,
                        .tagNames = in.tags.of(note.id),
                        .pending = in.pending.contains(note.id),
                        .location = place ? place->name : QString(),
                        .locationColor = place ? place->color : QString(),
                        .header = entry.header,
                        .entranceDelay = entry.entranceDelayMs,
                        .group = group.key,
                        .groupIndex = int(group.notes.size())});
        // Added only after the row is made, because the row's groupIndex is the group's size
        // before this note. Two pinned notes followed by one unpinned get the indexes 0 and 1 in
        // the pinned group, then 0 in the other.
        group.notes.push_back(entry.note);
    }
    return BuiltNoteRows{NoteRowsModel::itemsOf(rows), std::move(groups)};
}

} // namespace

// Expects a row that already holds its "title", from which the accessible name is made; without
// one the name would be built from an empty string.
void addNoteListRowMeta(const QStringList &tagNames, const Note &note, QVariantMap &row)
{
    const QString updated = relativeTimeLong(note.updatedAt);
    row.insert(QStringLiteral("metaText"), noteRowMetaText(updated, tagNames));
    row.insert(QStringLiteral("accessibleName"),
               noteRowAccessibleName(row.value(QStringLiteral("title")).toString(), updated));
}

// Reads the tag providers for this one note. A caller with many rows does better to keep one
// NoteTagNames and call the two steps itself, as the list's own build keeps one for all its rows.
QVariantMap noteListRowData(ProviderContainer &container, const Note &note, const QString &query)
{
    QVariantMap row = noteListRowTexts(note, query);
    addNoteListRowMeta(NoteTagNames(container).of(note.id), note, row);
    return row;
}

QString mentionRouteInTitle(const QString &title, int index)
{
    const std::vector<TitleTokenSpan> mentions = titleMentions(title);
    // The index counts the title's mentions from 0. The negative check comes before the cast,
    // which would turn -1 into a huge number. An empty answer means that there is nothing to open,
    // as it does below for a mention without a route.
    if (index < 0 || std::size_t(index) >= mentions.size())
        return QString();
    const TitleTokenSpan &mention = mentions[std::size_t(index)];
    return entityRoutePath(mention.entityKind, mention.entityId).value_or(QString());
}

NotesScreenModel::NotesScreenModel(ProviderContainer &container, NotesScreenSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)), m_todayNote(container),
      m_journalRows({{NoteRowsModel::RowRole, QByteArrayLiteral("row")}}),
      m_chipModel({{kChipRole, QByteArrayLiteral("filterChip")}}),
      m_selection(new MultiSelectScaffold(container, QStringLiteral("notes_screen"), false, this)),
      m_drag(new NoteListDragController(container, kNotesScope, this))
{
    // These are members, not heap objects. They are destroyed before the QObject base and leave
    // its list of children as they go, so having a parent does not get them deleted twice.
    m_todayNote.setParent(this);
    m_rows.setParent(this);
    m_journalRows.setParent(this);
    m_chipModel.setParent(this);
    m_selection->setNoteActions(noteBulkActionConfigs(&container, m_selection->viewKey()));
    // Rows cannot be dragged while notes are being selected. The QPointer makes the answer false
    // once the selection object is gone.
    m_drag->setEnabledWhen(
        [selection = QPointer(m_selection)] { return selection && !selection->selecting(); });
    // Only removed and moved rows are passed on as rowsRearranged(), for both lists; inserted rows
    // are not.
    for (const KeyedListModel *rows : {static_cast<KeyedListModel *>(&m_rows), &m_journalRows}) {
        connect(rows, &QAbstractItemModel::rowsRemoved, this, &NotesScreenModel::rowsRearranged);
        connect(rows, &QAbstractItemModel::rowsMoved, this, &NotesScreenModel::rowsRearranged);
    }
    // The old and new values are ignored because rebuild() reads everything itself, whichever
    // provider changed.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(notesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(noteFilterProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(filteredPinnedNotesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(filteredUnpinnedNotesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(journalEntriesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(listPreferencesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(inboxNotesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(areasWithProjectsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(areaNoteCountsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(projectNoteCountsProvider, changedAny)));
    m_watches.push_back(
        holdSubscription(m_container.listen(pendingEntityIdsProvider(kNotesScope), changedAny)));
    // The rows' meta lines name their notes' tags: a tag renamed, or put on or taken off a note, shows.
    m_watches.push_back(holdSubscription(m_container.listen(entityTagsCacheProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(tagsByIdProvider, changedAny)));
    // Fills the models before the constructor returns, without waiting for a first change. Only
    // the rows of a long list come later.
    rebuild();
}

NotesScreenModel::~NotesScreenModel() = default;

void NotesScreenModel::rebuild()
{
    // std::tuple copies the old values before they are overwritten below; std::tie here would hold
    // references and the comparison at the end would find no difference.
    const auto shown = std::tuple(m_loadState, m_failureText, m_filter, m_sort);
    const NotesLoadState load = readNotesLoadState(m_container);
    m_loadState = load.state;
    m_failureText = load.failureText;
    m_filter = m_container.read(noteFilterProvider);
    m_sort = storedNoteSort(m_container.read(listPreferencesProvider), kNotesScope);
    const AsyncValue<AreaWithProjectsList> areas = m_container.read(areasWithProjectsProvider);
    // Held by a shared pointer so that the same inputs can be used here or handed to the worker
    // without another copy of the lists and sets.
    auto inputs = std::make_shared<const NoteRowInputs>(
        NoteRowInputs{.pinned = m_container.read(filteredPinnedNotesProvider).notes,
                      .unpinned = m_container.read(filteredUnpinnedNotesProvider).notes,
                      .sort = m_sort,
                      .titles = m_container.read(noteSearchTitlesProvider),
                      .keys = m_container.read(noteListKeysProvider),
                      .filter = m_filter,
                      .places = placeLabels(areas.hasValue() ? areas.value() : AreaWithProjectsList{}),
                      .pending = m_container.read(pendingEntityIdsProvider(kNotesScope)),
                      .tags = NoteTagNames(m_container)});
    // Any build still under way on the worker is now out of date. This is done for short lists
    // too: if a search cuts a long list to a few rows, the long build may finish after them and
    // would otherwise put its old rows back. It must come before the new token is taken, or that
    // build would be dropped as well.
    m_rowsGuard.invalidate();
    // Stays true when the rows go to the worker, since nothing is known of their count yet;
    // buildRowsOnWorker() compares it when they arrive.
    bool sameCount = true;
    // The pinned and unpinned notes count together, and a list of exactly kLargeRowCount already
    // goes to the worker.
    if (inputs->pinned.size() + inputs->unpinned.size() < kLargeRowCount) {
        m_rowsPending = false;
        BuiltNoteRows built = buildNoteRows(*inputs);
        // Compared before publishRows(), which replaces the rows that m_rows counts.
        sameCount = int(built.items.size()) == m_rows.count();
        publishRows(std::move(built));
    } else {
        m_rowsPending = true;
        detach(buildRowsOnWorker(this, m_alive.token(), m_rowsGuard.token(), std::move(inputs)),
               QStringLiteral("NotesScreen.rows"));
    }
    // Left without a value while the areas have none, so the chips can tell "not loaded" from "no
    // areas". The place labels above make no such difference and use an empty list.
    std::optional<AreaWithProjectsList> chipAreas;
    if (areas.hasValue())
        chipAreas = areas.value();
    QVariantList chips;
    std::vector<KeyedItem> chipItems;
    for (const NotesFilterChip &chip : notesFilterChips(
             m_filter, int(m_container.read(inboxNotesProvider).notes.size()), chipAreas,
             m_container.read(areaNoteCountsProvider), m_container.read(projectNoteCountsProvider))) {
        chips.push_back(chipData(chip));
        chipItems.push_back({chip.key, {{kChipRole, chips.back()}}});
    }
    // The bar's chips keep their delegates: only a chip that changed is drawn again.
    m_chipFill.setItems(std::move(chipItems));
    // The journal's rows are made on this thread at each rebuild, whatever the length of the notes
    // list.
    std::vector<KeyedItem> journalRows;
    for (const auto &note : m_container.read(journalEntriesProvider))
        journalRows.push_back(
            {note->id, {{NoteRowsModel::RowRole, noteRowData(*note, journalDayText(*note))}}});
    m_journalRows.setItems(std::move(journalRows));
    // The rows patch themselves; the rest of the screen (its count among it) is told of a real change
    // only: many of the watched lists change without changing what the screen shows.
    const bool same =
        shown == std::tie(m_loadState, m_failureText, m_filter, m_sort) && sameCount && chips == m_chips;
    // Moved only after the comparison above. chooseChip() looks up the tapped key in this list.
    m_chips = std::move(chips);
    // Needed although publishRows() does it too: the journal rows were set after that call, and on
    // the worker's path it has not run yet.
    publishSelectable();
    if (!same)
        emit changed();
}

// The common end of both ways of building. The rows go in first, because publishSelectable() takes
// the ids from the model.
void NotesScreenModel::publishRows(BuiltNoteRows built)
{
    m_rows.setRowItems(std::move(built.items));
    m_drag->setGroups(std::move(built.groups));
    publishSelectable();
}

// The model can be destroyed while this waits, so it comes as a plain pointer with two tokens:
// `alive` for the model itself, `build` for this build still being the newest.
QCoro::Task<> NotesScreenModel::buildRowsOnWorker(NotesScreenModel *self, AliveToken alive, AliveToken build,
                                                  std::shared_ptr<const NoteRowInputs> inputs)
{
    // Started outside the co_await: g++ 12 mishandles lambdas built inside one.
    QFuture<std::shared_ptr<BuiltNoteRows>> building = QtConcurrent::run(
        [inputs = std::move(inputs)] { return std::make_shared<BuiltNoteRows>(buildNoteRows(*inputs)); });
    const std::shared_ptr<BuiltNoteRows> built = co_await building;
    // QCoro resumes on the thread that awaited, so the models may be touched from here on, but
    // only after both tokens are checked: `self` may dangle, or newer rows may already be shown.
    if (!alive || !build)
        co_return;
    // Taken while m_rowsPending is still true. For a first long list this is "loading" with 0
    // rows, and after publishing "loaded" with all of them, so changed() is emitted. A later build
    // with the same count and state emits nothing, and the rows update through their model alone.
    const QString shownState = self->loadState();
    const int shownCount = self->m_rows.count();
    self->m_rowsPending = false;
    self->publishRows(std::move(*built));
    if (self->loadState() != shownState || self->m_rows.count() != shownCount)
        emit self->changed();
}

// Once rows are shown, a later build on the worker does not bring "loading" back: the old rows
// stay until the new ones replace them.
QString NotesScreenModel::loadState() const
{
    // A long list whose first rows are still being made reads as loading, not as empty.
    if (m_rowsPending && m_rows.count() == 0 && m_loadState == u"loaded")
        return QStringLiteral("loading");
    return m_loadState;
}

void NotesScreenModel::publishSelectable()
{
    // Select all and ranges follow the rows of the shown tab, in display order.
    QStringList ids;
    for (const KeyedItem &row : (m_tab == u"journal" ? m_journalRows : m_rows).items())
        ids.push_back(row.key);
    m_selection->setOrderedNoteIds(std::move(ids));
}

void NotesScreenModel::setTab(const QString &tab)
{
    // The tab already shown and unknown names are ignored, so neither ends a selection.
    if (tab == m_tab || (tab != u"notes" && tab != u"journal"))
        return;
    // Set before publishSelectable(), which picks the list of ids by it.
    m_tab = tab;
    // A selection belongs to the list it was made in.
    m_selection->exit();
    publishSelectable();
    emit changed();
}

// Counts the published rows of the notes list, also while the journal tab is shown. During a build
// on the worker it still gives the earlier number.
QString NotesScreenModel::subtitle() const
{
    return formatCountNoun(m_rows.count(), u"note");
}

void NotesScreenModel::setSearchText(const QString &text)
{
    // An unchanged text stops here, so a field that writes back the text it was just given does
    // not start another round through the filter.
    if (text != m_filter.searchText)
        m_container.notifier(noteFilterProvider).setSearchText(text);
}

bool NotesScreenModel::plainFilter() const
{
    return notesFilterIsPlain(m_filter);
}

// False during a search; a text of spaces only is no search. Without a search, an empty list under
// a plain filter still answers false, while an empty list under any other filter answers true.
bool NotesScreenModel::showAddNote() const
{
    return trimText(m_filter.searchText).isEmpty() && (m_rows.count() > 0 || !plainFilter());
}

QString NotesScreenModel::emptyTitle() const
{
    return notesEmptyState(m_filter).title;
}

QString NotesScreenModel::emptySubtitle() const
{
    return notesEmptyState(m_filter).subtitle;
}

// The words and runEmptyAction() follow the same enum, so a new action needs a case in both.
QString NotesScreenModel::emptyAction() const
{
    switch (notesEmptyState(m_filter).action) {
    case NotesEmptyAction::addNote:
        return QStringLiteral("add");
    case NotesEmptyAction::clearSearch:
        return QStringLiteral("clearSearch");
    case NotesEmptyAction::clearFilter:
        return QStringLiteral("clearFilter");
    }
    return QString();
}

QString NotesScreenModel::emptyActionLabel() const
{
    return notesEmptyState(m_filter).actionLabel;
}

QString NotesScreenModel::emptyText() const
{
    return QStringLiteral("No journal entries yet");
}

QString NotesScreenModel::sortName() const
{
    return enumName(m_sort);
}

QString NotesScreenModel::sortLabel() const
{
    return noteSortOptionLabel(m_sort);
}

bool NotesScreenModel::sortChanged() const
{
    return m_sort != NoteSortOption::dateModified;
}

// The array gives both the order and the grouping of the choices. A sort option that is not listed
// here cannot be picked from them.
QVariantList NotesScreenModel::sortChoices()
{
    // Four groups: manual; modified; name; created.
    const std::pair<NoteSortOption, int> grouped[] = {
        {NoteSortOption::manual, 0},           {NoteSortOption::dateModified, 1},
        {NoteSortOption::dateModifiedAsc, 1},  {NoteSortOption::alphabetical, 2},
        {NoteSortOption::alphabeticalDesc, 2}, {NoteSortOption::dateCreated, 3},
        {NoteSortOption::dateCreatedAsc, 3},
    };
    QVariantList choices;
    for (const auto &[option, group] : grouped)
        choices << QVariantMap{{QStringLiteral("name"), enumName(option)},
                               {QStringLiteral("label"), noteSortOptionShortLabel(option)},
                               {QStringLiteral("description"), noteSortOptionDescription(option)},
                               {QStringLiteral("group"), group}};
    return choices;
}

// A name that is no sort option is dropped and never reaches the stored preferences. m_sort is
// left alone here: it changes when the preferences' change runs rebuild().
void NotesScreenModel::chooseSort(const QString &name)
{
    if (enumFromName<NoteSortOption>(name))
        detach(m_container.notifier(listPreferencesProvider).set(noteSortKey(kNotesScope), name),
               QStringLiteral("ListPreferences"));
}

void NotesScreenModel::choose(NotesFilter filter)
{
    // Callers build the filter from scratch, so its search text is empty. Without this line,
    // tapping a chip would also clear the search.
    filter.searchText = m_filter.searchText;
    detach(m_container.notifier(noteFilterProvider).save(std::move(filter)), QStringLiteral("NotesScreen.filter"));
}

void NotesScreenModel::chooseChip(const QString &key)
{
    if (key == u"all") {
        clearFilter();
    } else if (key == u"inbox") {
        choose(NotesFilter{NotesFilterType::inbox});
    } else if (key == u"filters") {
        if (m_seams.openFilterEditor)
            detach(runCustom(this), QStringLiteral("NotesScreen.custom"));
    } else {
        // The key is looked up among the chips now shown, so one that has gone or cannot be tapped
        // does nothing.
        for (const QVariant &chip : m_chips) {
            const QVariantMap data = chip.toMap();
            if (data.value(QStringLiteral("key")).toString() != key ||
                !data.value(QStringLiteral("tappable")).toBool())
                continue;
            // The fixed keys were handled above, so a key without the area prefix is taken as a
            // project's: "area:42" gives the area 42, "project:7" the project 7.
            const bool isArea = key.startsWith(kAreaChip);
            const QString id = key.mid(isArea ? kAreaChip.size() : kProjectChip.size());
            // Choosing rebuilds the chips, so the loop ends here.
            choose(NotesFilter{isArea ? NotesFilterType::area : NotesFilterType::project, id,
                               data.value(QStringLiteral("label")).toString()});
            return;
        }
    }
}

void NotesScreenModel::clearFilter()
{
    choose(NotesFilter{NotesFilterType::all});
}

void NotesScreenModel::clearSearch()
{
    setSearchText(QString());
}

void NotesScreenModel::runEmptyAction()
{
    switch (notesEmptyState(m_filter).action) {
    case NotesEmptyAction::addNote:
        addNote();
        break;
    case NotesEmptyAction::clearSearch:
        clearSearch();
        break;
    case NotesEmptyAction::clearFilter:
        // Saved directly rather than through clearFilter(): choose() would carry the search text
        // over, while this drops it together with the place.
        detach(m_container.notifier(noteFilterProvider).save(NotesFilter{}),
               QStringLiteral("NotesScreen.filter"));
        break;
    }
}

void NotesScreenModel::addNote()
{
    if (m_seams.openNewNote)
        m_seams.openNewNote();
}

// The editor can stay open longer than the model lives, hence the QPointer. It is used unchecked
// up to the co_await because a QCoro task starts running within the call that makes it, when the
// model still exists.
QCoro::Task<> NotesScreenModel::runCustom(QPointer<NotesScreenModel> self)
{
    const std::optional<FilterCriteria> criteria =
        co_await pickNotesFilterCriteria(&self->m_container, self->m_seams.openFilterEditor);
    // A cancelled editor gives no criteria and the filter stays as it was. choose() adds the
    // search text as it is now, not as it was when the editor opened.
    if (self && criteria)
        self->choose(NotesFilter{NotesFilterType::custom, std::nullopt, std::nullopt, *criteria});
}

// The task gets the container and the editor function but not the model, so it does not depend on
// the model while the editor is open. The container has to outlive it.
void NotesScreenModel::saveAsFilter()
{
    if (m_seams.openFilterEditor)
        detach(saveNotesFilterAsFilter(&m_container, m_seams.openFilterEditor), QStringLiteral("NotesScreen.saveAsFilter"));
}

void NotesScreenModel::openNote(const QString &noteId)
{
    // The detail panel is preferred when it is available and can be opened into; otherwise the
    // note is opened as a page.
    if (m_seams.detailPanelAvailable && m_seams.detailPanelAvailable() && m_seams.openInDetailPanel) {
        m_seams.openInDetailPanel(noteId);
        return;
    }
    // The id is percent-encoded to stay one part of the path: an id "a/b" becomes "a%2Fb" instead
    // of two parts.
    if (m_seams.push)
        m_seams.push(QStringLiteral("/notes/") + QString::fromUtf8(QUrl::toPercentEncoding(noteId)));
}

void NotesScreenModel::openTitleMention(const QString &noteId, int index)
{
    std::optional<QString> title;
    // Both lists are searched, because the row may belong to either tab. For a note found in both,
    // the title from the journal's list is used, as it is read last.
    for (const DecodedList<Note> &list : {m_container.read(filteredNotesForScreenProvider).notes, m_container.read(journalEntriesProvider)})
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

void NotesScreenModel::retry()
{
    // The result comes back through the watch on notesProvider, which runs rebuild().
    m_container.invalidate(notesProvider);
}

// The panel can be asked for today's note without one being there yet; the page needs an existing
// note, since its path holds the id.
void NotesScreenModel::openTodayNote()
{
    if (m_seams.detailPanelAvailable && m_seams.detailPanelAvailable() && m_seams.openTodayInPanel)
        return m_seams.openTodayInPanel();
    if (m_todayNote.hasNote() && m_seams.push)
        m_seams.push(QStringLiteral("/notes/") + m_todayNote.noteId());
}

// Repeats the panel condition of openTodayNote(), so a change to one belongs in the other.
bool NotesScreenModel::todayNoteOpens() const
{
    const bool docked =
        m_seams.detailPanelAvailable && m_seams.detailPanelAvailable() && m_seams.openTodayInPanel;
    return docked || m_todayNote.hasNote();
}

void NotesScreenModel::refresh()
{
    detach(refreshAllThen(m_container.read(globalRefreshProvider), this, [this] { emit refreshFinished(); }),
           QStringLiteral("NotesScreen.refresh"));
}

void NotesScreenModel::deleteNote(const QString &noteId)
{
    // While notes are being selected, an action on a single row is ignored; swipeNote() keeps the
    // same rule.
    if (m_selection->selecting())
        return;
    // An id that is not found among the listed notes does nothing.
    if (const std::optional<Note> note = listedNote(m_container, noteId))
        detach(deleteNoteWithUndo(&m_container, *note), QStringLiteral("NotesScreen.delete"));
}

bool NotesScreenModel::hasNoteSwipe() const
{
    return bool(m_container.read(swipeNoteRowProvider));
}

void NotesScreenModel::swipeNote(const QString &noteId, const QString &action)
{
    if (m_selection->selecting())
        return;
    if (const SwipeNoteRow swipe = m_container.read(swipeNoteRowProvider))
        swipe(noteId, action);
}

void NotesScreenModel::noteSwipeFeedback(bool armed)
{
    playSwipeFeedback(m_container, armed);
}

} // namespace quellory
