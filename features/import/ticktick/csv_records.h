#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quellory {

// Splits comma-separated text into records of cells. A cell that starts with a double quote is quoted:
// inside it a doubled quote is one quote, and commas and line breaks belong to the cell; it closes at
// a quote followed by a comma, a line break or the end of the text (any other lone quote is kept as
// written). A quoted cell that never closes takes the rest of the text. Outside quoted cells "\r\n",
// "\n" and "\r" each end a record; a final line break does not start an empty record. Every cell stays
// text as written.
QList<QStringList> readCsvRecords(QStringView text);

} // namespace quellory
