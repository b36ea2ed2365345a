#pragma once

// The rows of a TickTick CSV export: the header record, the required columns and the reading of every
// data record into a TickTickRow.

#include "core/types/enums.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <stdexcept>

namespace quellory {

// One data record of the export. Text fields hold the cell as read (not trimmed, line endings
// normalised); an absent cell reads as the empty text.
struct TickTickRow {
    QString folderName;
    QString listName;
    QString title;
    TickTickKind kind = TickTickKind::text;
    QStringList tags;
    QString content;
    QString startDate;
    QString dueDate;
    QString reminder;
    QString repeat;
    int priority = 0;
    int status = 0; // 2 is completed, every other value open
    QString createdTime;
    QString completedTime;
    QString timezone;
    bool isAllDay = false;
    QString columnName;
    QString taskId;
    QString parentId;
    bool isFloating = false;
    QString viewMode;
    QString kindText; // the Kind cell as written

    bool isCompleted() const { return status == 2; }

    friend bool operator==(const TickTickRow &, const TickTickRow &) = default;
};

// The file is not a TickTick export; the message is shown to the user.
class TickTickFormatError : public std::runtime_error {
public:
    explicit TickTickFormatError(const QString &message);
    QString message() const;
};

// The data records of the export text, in file order. Throws TickTickFormatError when there is no
// header record or it lacks a required column.
QList<TickTickRow> parseTickTickCsv(QStringView text);

// One data record, its cells looked up by column name through the header's `columns`.
TickTickRow readTickTickRow(const QStringList &record, const QHash<QString, qsizetype> &columns);

} // namespace quellory
