#include "features/import/core/import_plan.h"
#include "features/import/ticktick/ticktick_reader.h"
#include "features/import/ticktick/ticktick_rows.h"
#include "tests/features/import/ticktick/ticktick_test_support.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace quellory;
using quellory::testing::runToEnd;

namespace {

QCoro::Task<std::optional<QString>> pickedPath(std::optional<QString> path)
{
    co_return path;
}

// A picker that answers `path` and remembers the extension it was asked for.
ChooseContext pickerAnswering(std::optional<QString> path, QStringList *askedFor)
{
    ChooseContext context;
    context.filePicker.pickFile = [path, askedFor](QString extension) {
        askedFor->append(extension);
        return pickedPath(path);
    };
    return context;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(TickTickReader, ChoosesOneCsvAndReadsItIntoAPlan)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("ticktick backup.csv"),
                                   QByteArray("\xEF\xBB\xBF\"Date: 2024-05-01\"\n"
                                              "Folder Name,List Name,Title,Kind,Status,Created Time\n"
                                              "Work,Plans,Caf\xC3\xA9 run,TEXT,0,2024-05-01T08:00:00+0000\n"));
    QStringList askedFor;
    const std::optional<ChosenSource> chosen = runToEnd(TickTickReader().choose(pickerAnswering(path, &askedFor)));
    EXPECT_EQ(askedFor, QStringList{"csv"});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->name, u"ticktick backup.csv");
    EXPECT_FALSE(chosen->cancel);
    QStringList progress;
    const std::optional<ImportPlan> plan =
        runToEnd(chosen->readPlan([&progress](QString text) { progress.append(text); }));
    ASSERT_TRUE(plan.has_value());
    ASSERT_EQ(plan->tasks.size(), 1u);
    EXPECT_EQ(plan->tasks[0].title, QString::fromUtf8("Café run"));
    EXPECT_EQ(plan->projects.size(), 1u);
    EXPECT_TRUE(progress.isEmpty());
}

TEST(TickTickReader, CancelledPickerChoosesNothing)
{
    QStringList askedFor;
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QString())})
        EXPECT_FALSE(runToEnd(TickTickReader().choose(pickerAnswering(answer, &askedFor))).has_value());
}

TEST(TickTickReader, UnopenableOrNonUtf8FilesAreFileSystemErrors)
{
    QTemporaryDir dir;
    const QString latin1 = writeFile(dir, QStringLiteral("latin1.csv"), QByteArray("Folder Name,Title\nCaf\xE9,x\n"));
    QStringList askedFor;
    for (const QString &path : {dir.filePath(QStringLiteral("missing.csv")), latin1, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(runToEnd(TickTickReader().choose(pickerAnswering(path, &askedFor))), ImportFileSystemError);
    }
}

TEST(TickTickReader, FileThatIsNoExportFailsWhileReadingThePlan)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("other.csv"), QByteArray("Name,Value\na,1\n"));
    QStringList askedFor;
    const std::optional<ChosenSource> chosen = runToEnd(TickTickReader().choose(pickerAnswering(path, &askedFor)));
    ASSERT_TRUE(chosen.has_value());
    std::exception_ptr failure;
    try {
        runToEnd(chosen->readPlan([](QString) {}));
    } catch (const TickTickFormatError &) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(TickTickReader().errorText(failure),
              QStringLiteral("That file couldn't be read as a TickTick export. No TickTick CSV header record found "
                             "(expected a record whose first column is \"Folder Name\", is this a TickTick export?)"));
    // Any other failure (an unreadable date, say) is left to the source's own message.
    EXPECT_FALSE(TickTickReader().errorText(std::make_exception_ptr(std::runtime_error("date"))).has_value());
}
