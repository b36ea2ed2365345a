/*
 * Keeps a light NoteRowSource per row in the base model and turns it into the full map of texts
 * only in data(). setRows runs itemsOf and then setRowItems, which also drops the kept texts that
 * no longer fit and has the dates read again when the minute changed. Code in here that needs the
 * plain source must ask KeyedListModel::data, as the override answers with the expanded map.
 */
#include "features/notes/list/note_rows_model.h"

#include "features/notes/public/notes_screen_model.h"

#include "core/time/app_clock.h"

#include <utility>

namespace quellory {

NoteRowsModel::NoteRowsModel(QObject *parent) : KeyedListModel({{RowRole, QByteArrayLiteral("row")}}, parent)
{
}

void NoteRowsModel::setRows(const std::vector<NoteRowSource> &rows)
{
    setRowItems(itemsOf(rows));
}

std::vector<KeyedItem> NoteRowsModel::itemsOf(const std::vector<NoteRowSource> &rows)
{
    std::vector<KeyedItem> items;
    items.reserve(rows.size());
    for (const NoteRowSource &row : rows)
        items.push_back({row.note->id, {{RowRole, QVariant::fromValue(row)}}});
    return items;
}

void NoteRowsModel::setRowItems(std::vector<KeyedItem> items)
{
    const bool hadRows = count() > 0;
    setItems(std::move(items));
    // A row's date reads how long ago its note changed: once a minute went by, the rows drawn read
    // theirs again, as they did when every change made the rows anew.
    const std::int64_t minute = AppClock::now().microsecondsSinceEpoch() / 60'000'000;
    // A list that was empty before needs no extra signal, its rows being new to the view. The
    // count() check keeps index(count() - 1) from asking for row -1.
    if (hadRows && count() > 0 && minute != m_readMinute)
        emit dataChanged(index(0), index(count() - 1), {RowRole});
    m_readMinute = minute;
    // Texts are kept only for the notes still listed under the same search.
    for (auto texts = m_texts.begin(); texts != m_texts.end();) {
        // A note that left the list gives an empty source, whose null note matches no key, so its
        // texts go. A changed note is a new object under the old id, so the pointer comparison
        // drops the old texts too.
        const int at = rowOf(texts->note->id);
        const auto shown =
            at < 0 ? NoteRowSource() : KeyedListModel::data(index(at), RowRole).value<NoteRowSource>();
        if (shown.note.get() == texts.key() && shown.query == texts->query)
            ++texts;
        else
            texts = m_texts.erase(texts);
    }
}

QVariant NoteRowsModel::data(const QModelIndex &index, int role) const
{
    const QVariant value = KeyedListModel::data(index, role);
    if (role != RowRole || !value.isValid())
        return value;
    return expanded(value.value<NoteRowSource>());
}

QVariantMap NoteRowsModel::expanded(const NoteRowSource &source) const
{
    const Note &note = *source.note;
    // The entry shares ownership of its note, so the address used as key can't pass to another
    // note while the entry exists.
    auto texts = m_texts.find(&note);
    if (texts == m_texts.end() || texts->query != source.query)
        texts = m_texts.insert(&note, Texts{source.note, source.query, noteListRowTexts(note, source.query)});
    QVariantMap row = texts->values;
    // Added to a copy of the kept texts: tags, date and place may change while note and query stay
    // the same.
    addNoteListRowMeta(source.tagNames, note, row);
    const std::pair<QString, QVariant> placed[] = {{QStringLiteral("pending"), source.pending},
                                                   {QStringLiteral("location"), source.location},
                                                   {QStringLiteral("locationColor"), source.locationColor},
                                                   {QStringLiteral("header"), source.header},
                                                   {QStringLiteral("entranceDelay"), source.entranceDelay},
                                                   {QStringLiteral("group"), source.group},
                                                   {QStringLiteral("groupIndex"), source.groupIndex}};
    for (const auto &[key, value] : placed)
        row.insert(key, value);
    return row;
}

} // namespace quellory
