/*
 * Translates the quick find controller's state into strings, maps and lists that QML can show, and
 * passes keys and chip taps back to it. Most getters derive their answer from the controller's
 * state on each call, so nothing here has to be kept in step with it. The state's mode decides
 * which getters have content: entries serves all three modes, while chips and the degraded notice
 * belong to results. Controller changes are forwarded as the changed signal, which tells listeners
 * to read again.
 */
#include "app/palette/qml/quick_find_view_model.h"

#include "app/search/search_providers.h"
#include "core/types/entity_kind.h"

#include "ui/theme/material_icons.h"

#include <QColor>

namespace quellory {

namespace {

// Design code points name the icons; the installed font numbers its glyphs differently.
QString glyph(char32_t codePoint)
{
    const auto icon = materialIcon(int(codePoint));
    // An unknown code point yields an empty string instead of a failure, so the entry is shown
    // without an icon.
    return icon ? icon->text() : QString();
}

QVariantMap heading(const QString &label, const QString &action = {})
{
    // Headings carry no index, which sets them apart from rows that can be chosen; an empty action
    // means the heading offers none.
    return {{QStringLiteral("type"), QStringLiteral("heading")},
            {QStringLiteral("label"), label},
            {QStringLiteral("action"), action}};
}

QVariantList plainRuns(const QString &text)
{
    // One run that is not bold, in the same shape markedRuns produces, so labels with and without
    // marks can be drawn alike.
    return {QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("bold"), false}}};
}

// The title cut at its marks, alternating plain and bold.
QVariantList markedRuns(const QString &text, const QList<HighlightSpan> &marks)
{
    // Walks the marks from left to right, with `at` as the end of the text already emitted. "Buy
    // milk" with one mark from 4 to 8 gives "Buy " plain and "milk" bold. The marks must be
    // ascending and must not overlap, since text before `at` is not skipped when a later mark
    // starts there.
    QVariantList runs;
    int at = 0;
    const auto add = [&runs, &text](int from, int to, bool bold) {
        // Drops empty pieces, such as the gap before a mark at position 0 or between two adjacent
        // marks.
        if (to > from)
            runs.append(QVariantMap{{QStringLiteral("text"), text.mid(from, to - from)},
                                    {QStringLiteral("bold"), bold}});
    };
    for (const auto &mark : marks) {
        add(at, mark.start, false);
        add(mark.start, mark.end(), true);
        at = mark.end();
    }
    // Emits what follows the last mark; without marks this is the whole title as one plain run.
    add(at, int(text.size()), false);
    return runs;
}

QVariantMap commandEntry(int index, const PaletteCommand &command)
{
    // Has the same keys as resultEntry, with neutral values where a command has nothing to show. A
    // key added to one of the two must be added to the other, or rows of one kind would lack it.
    return {{QStringLiteral("type"), QStringLiteral("row")},
            {QStringLiteral("index"), index},
            {QStringLiteral("icon"), glyph(command.icon)},
            {QStringLiteral("iconColor"), QString()},
            {QStringLiteral("label"), command.label},
            {QStringLiteral("runs"), plainRuns(command.label)},
            {QStringLiteral("secondLine"), QString()},
            {QStringLiteral("meta"), QVariantList()},
            {QStringLiteral("dueTone"), QStringLiteral("none")},
            {QStringLiteral("priority"), QString()},
            {QStringLiteral("struck"), false},
            {QStringLiteral("archived"), false},
            {QStringLiteral("kindLabel"), QString()}};
}

QString dueToneName(QuickFindDueTone tone)
{
    // These names are the contract with whatever reads the maps. With no default case, a compiler
    // that checks enum switches can report a new tone; at run time, a tone not listed reads as
    // "none".
    switch (tone) {
    case QuickFindDueTone::overdue:
        return QStringLiteral("overdue");
    case QuickFindDueTone::tertiary:
        return QStringLiteral("tertiary");
    case QuickFindDueTone::muted:
        return QStringLiteral("muted");
    case QuickFindDueTone::none:
        break;
    }
    return QStringLiteral("none");
}

QVariantList metaPieces(const std::vector<QuickFindMetaPiece> &pieces)
{
    QVariantList list;
    for (const auto &piece : pieces)
        list.append(QVariantMap{{QStringLiteral("text"), piece.text},
                                {QStringLiteral("tone"), dueToneName(piece.tone)},
                                {QStringLiteral("priority"), piece.kind == QuickFindMetaKind::priority},
                                {QStringLiteral("priorityLevel"), piece.priorityLevel}});
    return list;
}

const QString kCompletedChip = QStringLiteral("completed");
const QString kArchivedChip = QStringLiteral("archived");
// The prefix keeps kind chips apart from the two fixed ones: a kind called "archived" would get
// the id "kind:archived". toggleChip takes the ids apart again, so both sides must use these
// constants.
const QString kKindChipPrefix = QStringLiteral("kind:");

QVariantMap chip(const QString &id, const QString &label, const QString &icon, bool selected)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("label"), label},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("selected"), selected}};
}

} // namespace

QuickFindViewModel::QuickFindViewModel(ProviderContainer &container, QuickFindSeams seams,
                                       bool assistantAvailable, QuickFindRowContext rowContext, QObject *parent)
    : QObject(parent), m_container(container), m_rowContext(std::move(rowContext)),
      m_controller(container, std::move(seams), assistantAvailable)
{
    // Set after the controller is constructed, so a change reported during its construction raises
    // no signal. The callback captures this object, so it must not be called once the object is
    // gone.
    m_controller.changed = [this] { emit changed(); };
}

QString QuickFindViewModel::mode() const
{
    switch (m_controller.state().mode()) {
    case QuickFindMode::command:
        return QStringLiteral("command");
    case QuickFindMode::results:
        return QStringLiteral("results");
    case QuickFindMode::idle:
        break;
    }
    // Idle shares the fallback, so the function has an answer for any value of the mode.
    return QStringLiteral("idle");
}

QString QuickFindViewModel::leadingIcon() const
{
    return glyph(m_controller.state().mode() == QuickFindMode::command ? 0xF0589 : 0xF013D);
}

QVariantMap QuickFindViewModel::resultEntry(int index, const SearchResult &result) const
{
    // The current query is passed along with the result, so the row is worked out anew for the
    // text now in the field.
    const QuickFindRow row = quickFindRow(result, m_controller.state().query(), m_rowContext);
    const ArgbColor kindColour = entityKindColor(result.entityType);
    return {{QStringLiteral("type"), QStringLiteral("row")},
            {QStringLiteral("index"), index},
            {QStringLiteral("icon"), glyph(row.icon)},
            {QStringLiteral("iconColor"),
             row.usesKindColor ? QColor::fromRgba(kindColour.argb).name(QColor::HexArgb) : QString()},
            {QStringLiteral("label"), row.title},
            {QStringLiteral("runs"), markedRuns(row.title, row.titleMarks)},
            {QStringLiteral("secondLine"), row.secondLine},
            {QStringLiteral("meta"), metaPieces(row.metaLine)},
            {QStringLiteral("dueTone"), dueToneName(row.dueTone)},
            {QStringLiteral("priority"), row.priority},
            {QStringLiteral("struck"), row.struckThrough},
            {QStringLiteral("archived"), row.archived},
            {QStringLiteral("kindLabel"), row.kindLabel}};
}

// Returns one flat list in display order, mixing headings with rows. A row's index counts within
// the actions, commands or filtered results, not within this list: when idle with recent searches
// shown, the first quick action sits at position 3 but has index 0.
QVariantList QuickFindViewModel::entries() const
{
    const QuickFindState &state = m_controller.state();
    QVariantList list;
    switch (state.mode()) {
    case QuickFindMode::idle: {
        if (state.showsRecent()) {
            list.append(heading(QuickFindState::recentHeading, QuickFindState::clearRecentLabel));
            // A single marker entry stands for the whole recent section; the queries themselves
            // are not part of this list.
            list.append(QVariantMap{{QStringLiteral("type"), QStringLiteral("recent")}});
        }
        list.append(heading(QuickFindState::quickActionsHeading));
        const auto &actions = state.quickActions();
        for (int i = 0; i < actions.size(); ++i)
            list.append(commandEntry(i, actions.at(i)));
        break;
    }
    case QuickFindMode::command: {
        const auto commands = state.commands();
        for (int i = 0; i < commands.size(); ++i)
            list.append(commandEntry(i, commands.at(i)));
        break;
    }
    case QuickFindMode::results:
        // Loading, failed and empty phases give an empty list; for the last two, message()
        // supplies the text shown instead.
        if (state.resultsPhase() != QuickFindResultsPhase::answered)
            break;
        for (const auto &group : state.resultGroups()) {
            list.append(heading(group.label));
            // Groups hold positions in filteredResults, and that position is also passed on as the
            // row's index, so grouping does not renumber the results.
            for (int row : group.rows)
                list.append(resultEntry(row, *state.filteredResults().at(row)));
        }
        break;
    }
    return list;
}

QString QuickFindViewModel::resultsPhase() const
{
    switch (m_controller.state().resultsPhase()) {
    case QuickFindResultsPhase::failed:
        return QStringLiteral("failed");
    case QuickFindResultsPhase::empty:
        return QStringLiteral("empty");
    case QuickFindResultsPhase::answered:
        return QStringLiteral("answered");
    case QuickFindResultsPhase::loading:
        // Loading is the fallback, so an unlisted phase would also read as loading.
        break;
    }
    return QStringLiteral("loading");
}

QString QuickFindViewModel::message() const
{
    const QuickFindState &state = m_controller.state();
    // Asked before the mode check, because that check returns an empty text for every mode except
    // results.
    if (state.showsNoMatchingCommands())
        return QuickFindState::noMatchingCommandsText;
    if (state.mode() != QuickFindMode::results)
        return {};
    switch (state.resultsPhase()) {
    case QuickFindResultsPhase::failed:
        return state.failureText();
    case QuickFindResultsPhase::empty:
        return state.emptyText();
    // While loading or once answered there is no message; the list or the phase tells the reader
    // what is going on.
    default:
        return {};
    }
}

QString QuickFindViewModel::messageIcon() const
{
    const QuickFindState &state = m_controller.state();
    // The empty phase has a text but no icon, so callers must cope with a message whose icon is an
    // empty string.
    if (state.mode() == QuickFindMode::results && state.resultsPhase() == QuickFindResultsPhase::failed)
        return glyph(state.failureIcon());
    return {};
}

bool QuickFindViewModel::showsDegradedNotice() const
{
    const QuickFindState &state = m_controller.state();
    return state.mode() == QuickFindMode::results && state.showsDegradedNotice();
}

QVariantList QuickFindViewModel::chips() const
{
    const QuickFindState &state = m_controller.state();
    if (state.mode() != QuickFindMode::results)
        return {};
    // The two include switches are read from the container's providers, not from the controller's
    // state, and each picks both the glyph and the selected flag of its chip.
    const bool completed = m_container.read(includeCompletedTasksProvider);
    const bool archived = m_container.read(includeArchivedProvider);
    QVariantList list{
        chip(kCompletedChip, QuickFindState::includeCompletedLabel, glyph(completed ? 0xF635 : 0xF634), completed),
        chip(kArchivedChip, QuickFindState::includeArchivedLabel, glyph(archived ? 0xF56F : 0xEE82), archived),
    };
    for (const auto &kind : state.kindChips())
        list.append(chip(kKindChipPrefix + kind, entityKindPluralLabel(kind), QString(), state.kindFilter() == kind));
    return list;
}

void QuickFindViewModel::setRecentQueries(const QStringList &queries)
{
    m_controller.setRecentQueries(queries);
    emit changed();
}

void QuickFindViewModel::clearRecent()
{
    // The callback is optional. The shown list is emptied either way, and setRecentQueries raises
    // the changed signal, so none is emitted here.
    if (clearRecentSearches)
        clearRecentSearches();
    setRecentQueries({});
}

void QuickFindViewModel::toggleChip(const QString &id)
{
    if (id == kCompletedChip)
        m_controller.toggleIncludeCompleted();
    else if (id == kArchivedChip)
        m_controller.toggleIncludeArchived();
    else if (id.startsWith(kKindChipPrefix))
        m_controller.toggleKindChip(id.mid(kKindChipPrefix.size()));
    emit changed();
}

bool QuickFindViewModel::pressKey(int key, bool fieldHasFocus)
{
    // Left without a value because each case either assigns it or returns before it is read; a new
    // case must do the same.
    QuickFindKey mapped;
    switch (key) {
    case Qt::Key_Down:
        mapped = QuickFindKey::down;
        break;
    case Qt::Key_Up:
        mapped = QuickFindKey::up;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        mapped = QuickFindKey::enter;
        break;
    case Qt::Key_Escape:
        mapped = QuickFindKey::escape;
        break;
    default:
        return false;
    }
    const auto outcome = m_controller.handleKey(mapped, fieldHasFocus);
    // Clearing the text is reported by its own signal, after the controller has finished with the
    // key, so a listener sees the state that results from it.
    if (outcome.textCleared)
        emit textCleared();
    // Any mapped key counts as handled, whatever the controller did with it; other keys returned
    // false above and remain available to the caller.
    return true;
}

} // namespace quellory
