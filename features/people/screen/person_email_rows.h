#pragma once

// The rows of the person page's e-mail editor: the first is the primary address, the others the
// additional ones. Each row keeps a key of its own, so a view keeps a row's field when another row
// goes; the addresses the rows were last filled from decide which rows may be copied.

#include <QString>
#include <QStringList>

#include <vector>

namespace quellory {

inline constexpr int kMaxEmailRows = 11;
inline constexpr int kMaxEmailLength = 255;

class PersonEmailRows {
public:
    struct Row {
        int key = 0;
        QString text;
    };

    // Fills the rows from the stored addresses (one empty row when there are none), keeping the rows
    // that are still needed and their keys.
    void sync(const QStringList &addresses);
    // A new empty row at the end; answers its index.
    int add();
    // The row goes; an empty row takes the place of the last one.
    void removeAt(int index);
    void setText(int index, const QString &text);

    const std::vector<Row> &rows() const { return m_rows; }
    // As typed, in row order.
    QStringList texts() const;
    const QStringList &savedAddresses() const { return m_saved; }
    // Fewer than eleven rows and the last one holds an address.
    bool canAddAnother() const;
    // Whether the row's trimmed text is one of the stored addresses.
    bool isStored(int index) const;

private:
    std::vector<Row> m_rows;
    QStringList m_saved;
    int m_nextKey = 1;
};

} // namespace quellory
