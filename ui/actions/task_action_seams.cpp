#include "ui/actions/task_action_seams.h"
#include "platform/providers/seams.h"

#include "platform/providers/provider_errors.h"


namespace quellory {

namespace {

QCoro::Task<> pickerClosed() { co_return; }

template <typename T> QCoro::Task<std::optional<T>> dismissed() { co_return std::nullopt; }

QCoro::Task<> setEntityTagsUnbound(TaggableEntityType, QString, QStringList)
{
    throw ProviderError(QStringLiteral("setEntityTagsProvider was not provided"));
    co_return;
}

QCoro::Task<bool> sheetDismissed() { co_return false; }

} // namespace

const Provider<ShowSchedulePicker> showSchedulePickerProvider(QStringLiteral("showSchedulePickerProvider"), [](Ref &) {
    return ShowSchedulePicker([](SchedulePickerSeed, ScheduleChoiceCallback) { return pickerClosed(); });
});

const Provider<ShowLocationPicker> showLocationPickerProvider(QStringLiteral("showLocationPickerProvider"), [](Ref &) {
    return ShowLocationPicker([](MenuAnchor, TaskLocation, QString) { return dismissed<TaskLocation>(); });
});

const Provider<TaskPickers> boundTaskPickersProvider(QStringLiteral("boundTaskPickersProvider"),
                                                     [](Ref &) { return TaskPickers(); });

const Provider<ShowDeadlinePicker> showDeadlinePickerProvider(QStringLiteral("showDeadlinePickerProvider"), [](Ref &) {
    return ShowDeadlinePicker([](MenuAnchor, std::optional<DateTime>) { return dismissed<DeadlinePick>(); });
});

std::optional<DeadlinePick> deadlinePickFromText(const QString &value)
{
    if (value == u"cleared")
        return DeadlinePick{true, std::nullopt};
    const QDate day = QDate::fromString(value, Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return DeadlinePick{false, DateTime::utc(day.year(), day.month(), day.day())};
}

QString deadlinePickerDay(const std::optional<DateTime> &deadline)
{
    if (!deadline)
        return QString();
    const DateTime utc = deadline->toUtc();
    return QDate(utc.year(), utc.month(), utc.day()).toString(Qt::ISODate);
}

const Provider<ShowTagPicker> showTagPickerProvider(QStringLiteral("showTagPickerProvider"), [](Ref &) {
    return ShowTagPicker([](MenuAnchor, QString, TaggableEntityType) { return pickerClosed(); });
});

const Provider<SetEntityTags> setEntityTagsProvider(QStringLiteral("setEntityTagsProvider"),
                                                    [](Ref &) { return SetEntityTags(setEntityTagsUnbound); });

const Provider<CreateTagForScreen> createTagForScreenProvider(QStringLiteral("createTagForScreenProvider"), [](Ref &) {
    return CreateTagForScreen([](std::weak_ptr<ScreenContext>, QString) { return dismissed<Tag>(); });
});

const Provider<std::vector<Goal>> activeGoalsProvider(QStringLiteral("activeGoalsProvider"),
                                                      [](Ref &) { return std::vector<Goal>(); });

const Provider<PresentVersionHistory> presentVersionHistoryProvider(
    QStringLiteral("presentVersionHistoryProvider"), [](Ref &) {
        return PresentVersionHistory([](SheetHeights, TaggableEntityType, QString) { return sheetDismissed(); });
    });

// Seams the running window is to bind; until then their defaults do nothing.
const SeamRegistration showSchedulePickerSeam(showSchedulePickerProvider, "s8");
const SeamRegistration showLocationPickerSeam(showLocationPickerProvider, "s11");
const SeamRegistration showDeadlinePickerSeam(showDeadlinePickerProvider, "s8");
const SeamRegistration showTagPickerSeam(showTagPickerProvider, "s11");
const SeamRegistration setEntityTagsSeam(setEntityTagsProvider, "s13");
const SeamRegistration createTagForScreenSeam(createTagForScreenProvider, "s13");
const SeamRegistration activeGoalsSeam(activeGoalsProvider, "s27");
const SeamRegistration presentVersionHistorySeam(presentVersionHistoryProvider, "s12");

} // namespace quellory
