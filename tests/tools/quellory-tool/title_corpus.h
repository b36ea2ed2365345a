#pragma once

#include "features/tasks/parsing/natural_language_options.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quellory::corpus {

// One line of a corpus file: a title and its expected fields ("date" -> "fri 17:00").
struct CorpusEntry {
    QString file;
    int line = 0;
    QString title;
    QMap<QString, QString> fields;
};

struct ReferenceTime {
    QString name;
    QDateTime now;
};

// The four reference times every entry runs at unless it names its own.
const std::vector<ReferenceTime> &referenceTimes();

QString corpusPath(const QString &fileName);

// Reads a .tsv corpus file; throws std::runtime_error when it cannot be read or a field has no '='.
std::vector<CorpusEntry> readCorpus(const QString &fileName);

// Reads a one-title-per-line file; '#' lines and empty lines are skipped.
QStringList readTitles(const QString &fileName);

// The reference times an entry runs at ("at=" field, else all).
std::vector<ReferenceTime> referenceTimesFor(const CorpusEntry &entry);

NaturalLanguageOptions optionsFor(const CorpusEntry &entry);

// Evaluates a day expression of the corpus format against today; nothing when it cannot be read.
std::optional<QDate> evaluateDay(const QString &expression, QDate today, int weekEndsOn);

} // namespace quellory::corpus
