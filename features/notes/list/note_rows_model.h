#pragma once

// The notes list's rows as a keyed model that works out a row's texts only when a view reads the
// row: a long list costs its order and a few values per note, while the titles, previews and dates
// are read for the rows drawn.

#include "core/model/tasks_notes.h"
#include "platform/ui/keyed_list_model.h"

#include <QHash>
#include <QMetaType>
#include <QStringList>

#include <memory>
#include <vector>

namespace quellory {

// What a row of the notes list is made from, beside its note: the search text it marks, the tags
// its meta line names, and where it stands in the list.
struct NoteRowSource {
    std::shared_ptr<const Note> note; // a note that changes is a new object
    QString query;
    QStringList tagNames;
    bool pending = false;
    QString location;
    QString locationColor;
    QString header;
    int entranceDelay = 0;
    QString group;
    int groupIndex = 0;

    friend bool operator==(const NoteRowSource &, const NoteRowSource &) = default;
};

class NoteRowsModel : public KeyedListModel {
    Q_OBJECT
public:
    // The row: noteListRowData's keys (read when asked for) with "pending", "location",
    // "locationColor", "header", "entranceDelay", "group" and "groupIndex".
    static constexpr int RowRole = KeyRole + 1;

    explicit NoteRowsModel(QObject *parent = nullptr);

    // The rows in display order, patched in: only rows whose source changed are told of.
    void setRows(const std::vector<NoteRowSource> &rows);
    // The model's items for `rows`, made on any thread (a long list's on a worker), and putting them
    // in: setRows in two steps.
    static std::vector<KeyedItem> itemsOf(const std::vector<NoteRowSource> &rows);
    void setRowItems(std::vector<KeyedItem> items);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    QVariantMap expanded(const NoteRowSource &source) const;

    // The texts worked out from a note and a search text, kept by the note object while a row shows
    // that note: a view reads a row again for every change the row is told of.
    struct Texts {
        std::shared_ptr<const Note> note;
        QString query;
        QVariantMap values;
    };
    mutable QHash<const Note *, Texts> m_texts;
    // The minute the rows' dates were last read in.
    std::int64_t m_readMinute = 0;
};

} // namespace quellory

Q_DECLARE_METATYPE(quellory::NoteRowSource)
