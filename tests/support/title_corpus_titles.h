#pragma once

// The titles of the title-parser corpus (tests/data/title_corpus): the text before the first tab of
// every line that is neither blank nor a comment, in file order. The benchmark times them and the
// tests parse them.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace quellory {

inline QStringList titleCorpusTitles(const QString &directory)
{
    QStringList titles;
    for (const char *name : {"phrases.tsv", "bounds.tsv", "must_not_match.txt"}) {
        QFile file(directory + u'/' + QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream stream(&file);
        QString line;
        while (stream.readLineInto(&line)) {
            if (!line.isEmpty() && !line.startsWith(u'#'))
                titles << line.section(u'\t', 0, 0);
        }
    }
    return titles;
}

} // namespace quellory
