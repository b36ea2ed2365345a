#include "features/import/core/import_plan.h"
#include "features/import/ticktick/ticktick_reader.h"
#include "features/import/ticktick/ticktick_rows.h"
#include "tests/features/import/ticktick/ticktick_test_support.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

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
    EXPECT_TRUE(chosen->cancel) << "the read can be cancelled";
    QStringList progress;
    const std::optional<ImportPlan> plan =
        runToEnd(chosen->readPlan([&progress](QString text) { progress.append(text); }));
    ASSERT_TRUE(plan.has_value());
    ASSERT_EQ(plan->tasks.size(), 1u);
    EXPECT_EQ(plan->tasks[0].title, QString::fromUtf8("Café run"));
    EXPECT_EQ(plan->projects.size(), 1u);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.back(), QString::fromUtf8("Reading the export\u2026 100%"));
}

TEST(TickTickReader, CancelledPickerChoosesNothing)
{
    QStringList askedFor;
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QString())})
        EXPECT_FALSE(runToEnd(TickTickReader().choose(pickerAnswering(answer, &askedFor))).has_value());
}

// What is no file fails at once, before anything is read (a FIFO once blocked the window); text
// that is not UTF-8 fails while the plan is read.
TEST(TickTickReader, UnopenableOrNonUtf8FilesAreFileSystemErrors)
{
    QTemporaryDir dir;
    const QString latin1 = writeFile(dir, QStringLiteral("latin1.csv"), QByteArray("Folder Name,Title\nCaf\xE9,x\n"));
    const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QStringList askedFor;
    for (const QString &path :
         {dir.filePath(QStringLiteral("missing.csv")), dir.path(), fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(runToEnd(TickTickReader().choose(pickerAnswering(path, &askedFor))), ImportFileSystemError);
    }
    const std::optional<ChosenSource> chosen =
        runToEnd(TickTickReader().choose(pickerAnswering(latin1, &askedFor)));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_THROW(runToEnd(chosen->readPlan([](QString) {})), ImportFileSystemError);
}

// A file over 128 MB is refused from its size, with the reason in the message; a read cancelled
// gives no plan.
TEST(TickTickReader, ATooLargeFileIsRefusedAndAReadCanBeCancelled)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("huge.csv"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Folder Name,List Name,Title,Kind,Status,Created Time\n");
        file.resize(128LL * 1024 * 1024 + 1);
    }
    QStringList askedFor;
    std::exception_ptr failure;
    try {
        runToEnd(TickTickReader().choose(pickerAnswering(huge, &askedFor)));
    } catch (const TickTickFormatError &) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(TickTickReader().errorText(failure),
              QStringLiteral("That file couldn't be read as a TickTick export. It is larger than 128 MB."));

    const QString small = writeFile(dir, QStringLiteral("small.csv"),
                                    QByteArray("Folder Name,List Name,Title,Kind,Status,Created Time\n"));
    const std::optional<ChosenSource> chosen =
        runToEnd(TickTickReader().choose(pickerAnswering(small, &askedFor)));
    ASSERT_TRUE(chosen.has_value());
    chosen->cancel();
    EXPECT_FALSE(runToEnd(chosen->readPlan([](QString) {})).has_value());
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
