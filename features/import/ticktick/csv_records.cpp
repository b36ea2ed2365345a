#include "features/import/ticktick/csv_records.h"

namespace quellory {

namespace {

bool endsCell(QStringView text, qsizetype at)
{
    return at >= text.size() || text[at] == u',' || text[at] == u'\n' || text[at] == u'\r';
}

// Reads the quoted cell whose opening quote is at `at`; returns the position just past its closing
// quote (or the end of the text).
qsizetype readQuotedCell(QStringView text, qsizetype at, QString &cell)
{
    qsizetype i = at + 1;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'"') {
            cell.append(c);
            ++i;
        } else if (i + 1 < text.size() && text[i + 1] == u'"') {
            cell.append(u'"');
            i += 2;
        } else if (endsCell(text, i + 1)) {
            return i + 1;
        } else {
            cell.append(c);
            ++i;
        }
    }
    return i;
}

} // namespace

QList<QStringList> readCsvRecords(QStringView text)
{
    QList<QStringList> records;
    QStringList record;
    QString cell;
    qsizetype i = 0;
    bool atCellStart = true;
    while (i < text.size()) {
        const QChar c = text[i];
        if (atCellStart && c == u'"') {
            i = readQuotedCell(text, i, cell);
            atCellStart = false;
            continue;
        }
        atCellStart = false;
        if (c == u',') {
            record.append(cell);
            cell.clear();
            atCellStart = true;
            ++i;
        } else if (c == u'\n' || c == u'\r') {
            record.append(cell);
            cell.clear();
            records.append(record);
            record.clear();
            atCellStart = true;
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        } else {
            cell.append(c);
            ++i;
        }
    }
    if (!atCellStart || !record.isEmpty())
        records.append(record << cell);
    return records;
}

} // namespace quellory
