#pragma once

#include "features/import/core/import_plan.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quellory::testing {

inline QStringList noticeCodes(const std::vector<ImportNotice> &notices)
{
    QStringList codes;
    for (const ImportNotice &notice : notices)
        codes.append(notice.code);
    return codes;
}

} // namespace quellory::testing
