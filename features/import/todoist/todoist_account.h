#pragma once

// The Todoist source of the import: connects to Todoist, reads the whole account through its API
// (the current data in one sync, the completed history in windows of 89 days, the archived
// projects with their open tasks, sections and history) and maps it to an import plan.
#include "core/time/date_time.h"
#include "features/import/core/import_source.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class CancelToken;
class TodoistApi;
struct TodoistAccount;
struct TodoistItem;
struct TodoistProject;
struct TodoistReadContext;
struct TodoistSection;
struct TodoistToken;
struct TodoistUser;

inline constexpr int todoistHistoryWindowDays = 89;

// "Reading your Todoist account…", or with the number of completed tasks read so far.
QString readingProgressText(qint64 completedCount);
// "Todoist asked Quellory to slow down. Carrying on in about {m} minute{s}."
QString slowDownProgressText(Duration delay);

using TodoistPageCallback = std::function<void(std::vector<TodoistItem> items)>;

// Reads the account; `onCount` takes the number of completed tasks read so far, `onSlowDown` a
// requested pause (nothing when it ends). `now` is the end of the completed history.
QCoro::Task<TodoistAccount> readTodoistAccount(std::shared_ptr<TodoistApi> api, TodoistToken token,
                                               CancelToken cancel, DateTime now,
                                               std::function<void(qint64)> onCount,
                                               std::function<void(std::optional<Duration>)> onSlowDown);

// The Todoist reader of the import page.
class TodoistReader final : public ImportSourceReader {
public:
    QCoro::Task<std::optional<ChosenSource>> choose(ChooseContext context) const override;
    // A TodoistException's own text; none for any other failure.
    std::optional<QString> errorText(const std::exception_ptr &error) const override;
};

// Registers the Todoist reader for its source in a window's container.
Override todoistReaderOverride();

} // namespace quellory
