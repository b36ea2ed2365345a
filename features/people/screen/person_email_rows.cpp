/*
 * Matches the editable rows to a stored address list by position, so a surviving row keeps its key
 * and a view can keep its field. Typing changes the rows but not the saved list, which is replaced
 * on sync alone; the stored check therefore compares edited text with the last sync.
 */
#include "features/people/screen/person_email_rows.h"

namespace quellory {

void PersonEmailRows::sync(const QStringList &addresses)
{
    m_saved = addresses;
    const QStringList wanted = addresses.isEmpty() ? QStringList{QString()} : addresses;
    // Rows leave and join at the end, and keys are not reused: three rows with keys 1, 2, 3 synced
    // to one address keep key 1, and the next row added gets key 4.
    while (m_rows.size() > static_cast<std::size_t>(wanted.size()))
        m_rows.pop_back();
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (static_cast<std::size_t>(i) == m_rows.size())
            m_rows.push_back({m_nextKey++, QString()});
        if (m_rows[i].text != wanted.at(i))
            m_rows[i].text = wanted.at(i);
    }
}

int PersonEmailRows::add()
{
    m_rows.push_back({m_nextKey++, QString()});
    return static_cast<int>(m_rows.size()) - 1;
}

void PersonEmailRows::removeAt(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size())
        return;
    m_rows.erase(m_rows.begin() + index);
    if (m_rows.empty())
        add();
}

void PersonEmailRows::setText(int index, const QString &text)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_rows.size())
        m_rows[index].text = text.left(kMaxEmailLength);
}

QStringList PersonEmailRows::texts() const
{
    QStringList texts;
    for (const Row &row : m_rows)
        texts.append(row.text);
    return texts;
}

bool PersonEmailRows::canAddAnother() const
{
    // Blanks do not count as text, so a last row of spaces blocks another row.
    return !m_rows.empty() && m_rows.size() < static_cast<std::size_t>(kMaxEmailRows)
           && !m_rows.back().text.trimmed().isEmpty();
}

bool PersonEmailRows::isStored(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size())
        return false;
    const QString trimmed = m_rows[index].text.trimmed();
    return !trimmed.isEmpty() && m_saved.contains(trimmed);
}

} // namespace quellory
