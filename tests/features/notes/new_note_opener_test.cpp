// A new note: filed in the first valid place, one creation at a time, and a failure's toast whose
// Retry runs the creation again.

#include "features/notes/new_note_opener.h"

#include "tests/support/run_task.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

// A note creation that the test finishes by hand.
struct NoteService {
    // One log for creation, autosave, opening and toast, so a comparison checks their order too.
    QStringList calls;
    bool projectsHold = true;
    bool areasHold = true;
    bool fail = false;
    bool created = true;
    int pendingMs = 0;
    std::function<void()> retry;
};

// The strings come in by value because the coroutine can suspend, and references to a caller's
// arguments might not live until it resumes. The service is a plain pointer, so it has to outlive
// the task.
QCoro::Task<std::optional<QString>> createNoteAfter(NoteService *service, QString title,
                                                    std::optional<QString> area,
                                                    std::optional<QString> project)
{
    // Logged before the wait and the throw, so an attempt that fails still leaves its entry. Area
    // comes before project and a dash stands for none: project p1 alone gives "create [] - p1".
    service->calls.append(u"create ["_qs + title + u"] "_qs + area.value_or(u"-"_qs) + u" "_qs +
                          project.value_or(u"-"_qs));
    // With 0 there is no suspension at all, and the creation finishes inside the call that starts
    // it.
    if (service->pendingMs > 0) {
        QTimer timer;
        timer.start(service->pendingMs);
        co_await timer;
    }
    if (service->fail)
        throw std::runtime_error("offline");
    std::optional<QString> id;
    if (service->created)
        id = QString::fromLatin1("new1");
    co_return id;
}

std::shared_ptr<NewNoteOpener> opener(NoteService &service)
{
    NewNoteSeams seams;
    seams.validProjectIdOrNull = [&service](const std::optional<QString> &id) {
        return service.projectsHold ? id : std::nullopt;
    };
    seams.validAreaIdOrNull = [&service](const std::optional<QString> &id) {
        return service.areasHold ? id : std::nullopt;
    };
    seams.createNote = [&service](QString title, std::optional<QString> area,
                                  std::optional<QString> project) {
        return createNoteAfter(&service, std::move(title), std::move(area), std::move(project));
    };
    // Retry is kept, not run, so the test can change the service before it lets the creation
    // repeat.
    seams.showFailureToast = [&service](std::exception_ptr, std::function<void()> retry) {
        service.calls.append(u"toast"_qs);
        service.retry = std::move(retry);
    };
    seams.registerOpenNote = [&service](const QString &id) { service.calls.append(u"autosave "_qs + id); };
    seams.openNoteFromLink = [&service](const QString &id) { service.calls.append(u"open "_qs + id); };
    return std::make_shared<NewNoteOpener>(std::move(seams));
}

TEST(NewNoteOpener, FilesTheNoteInTheFirstValidPlace)
{
    // open() gets both a1 and p1 in each row. A valid project wins and the area is not passed on;
    // the area counts once the project is refused. Without an id from the creation, nothing is
    // registered or opened.
    const struct {
        const char *name;
        bool projectsHold;
        bool areasHold;
        bool created;
        QStringList calls;
    } cases[] = {
        {"project", true, true, true, {u"create [] - p1"_qs, u"autosave new1"_qs, u"open new1"_qs}},
        {"area", false, true, true, {u"create [] a1 -"_qs, u"autosave new1"_qs, u"open new1"_qs}},
        {"unfiled", false, false, true, {u"create [] - -"_qs, u"autosave new1"_qs, u"open new1"_qs}},
        {"nothing back", true, true, false, {u"create [] - p1"_qs}},
    };
    for (const auto &c : cases) {
        NoteService service;
        service.projectsHold = c.projectsHold;
        service.areasHold = c.areasHold;
        service.created = c.created;
        testing::runToEnd(opener(service)->open(u"a1"_qs, u"p1"_qs));
        EXPECT_EQ(service.calls, c.calls) << c.name;
    }
}

TEST(NewNoteOpener, OneCreationAtATime)
{
    NoteService service;
    service.pendingMs = 5;
    auto noteOpener = opener(service);
    // This creation waits 5 ms on its timer, so it is still running when the second one is asked
    // for. That second call, for p2, ends without reaching the service, which is why the log names
    // p1 alone.
    auto first = noteOpener->open(std::nullopt, u"p1"_qs);
    EXPECT_TRUE(noteOpener->isCreating());
    testing::runToEnd(noteOpener->open(std::nullopt, u"p2"_qs));
    testing::runToEnd(std::move(first));
    EXPECT_EQ(service.calls, (QStringList{u"create [] - p1"_qs, u"autosave new1"_qs, u"open new1"_qs}));
    EXPECT_FALSE(noteOpener->isCreating());
}

TEST(NewNoteOpener, FailureShowsToastWhoseRetryRepeatsTheCreation)
{
    NoteService service;
    service.fail = true;
    auto noteOpener = opener(service);
    testing::runToEnd(noteOpener->open(u"a1"_qs, u"p1"_qs));
    EXPECT_EQ(service.calls, (QStringList{u"create [] - p1"_qs, u"toast"_qs}));
    ASSERT_TRUE(service.retry);
    service.fail = false;
    service.retry();
    // The first two entries belong to the failed attempt. Nothing runs the event loop after
    // retry(), so the repeated creation has to be complete when it returns.
    EXPECT_EQ(service.calls.mid(2),
              (QStringList{u"create [] - p1"_qs, u"autosave new1"_qs, u"open new1"_qs}));
}

} // namespace
} // namespace quellory
