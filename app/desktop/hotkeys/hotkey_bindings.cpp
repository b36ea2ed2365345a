#include "app/desktop/hotkeys/hotkey_bindings.h"

#include "app/boot/boot_preferences.h"
#include "app/desktop/hotkeys/quick_capture_service.h"
#include "platform/log/log.h"

namespace quellory {

const Provider<StoredHotkeyPresetIndexes> storedHotkeyPresetIndexesProvider(
    QStringLiteral("storedHotkeyPresetIndexesProvider"), [](Ref &) { return StoredHotkeyPresetIndexes{}; },
    KeepAlive::yes);

const StateProvider<HotkeyPreset> scratchPadBindingProvider(
    QStringLiteral("scratchPadBindingProvider"),
    [](Ref &ref) {
        return hotkeyPresetForIndex(HotkeyTarget::scratchPad,
                                    ref.read(storedHotkeyPresetIndexesProvider).scratchPad);
    },
    KeepAlive::yes);

const StateProvider<HotkeyPreset> createTaskBindingProvider(
    QStringLiteral("createTaskBindingProvider"),
    [](Ref &ref) {
        return hotkeyPresetForIndex(HotkeyTarget::createTask,
                                    ref.read(storedHotkeyPresetIndexesProvider).createTask);
    },
    KeepAlive::yes);

const StateProvider<HotkeyPreset> &hotkeyBindingProvider(HotkeyTarget target)
{
    return target == HotkeyTarget::scratchPad ? scratchPadBindingProvider : createTaskBindingProvider;
}

const HotkeyPreset &hotkeyPresetForIndex(HotkeyTarget target, std::optional<qint64> index)
{
    return pickHotkeyPreset(index, hotkeyPresetsFor(target));
}

namespace {

QCoro::Task<std::optional<qint64>> readIndex(std::shared_ptr<LocalPreferences> preferences, QString key)
{
    std::optional<qint64> index;
    try {
        index = co_await readPresetIndex(preferences, key);
    } catch (...) {
        logLine(QString::fromLatin1("[Preferences] Mirror read failed for ") + key +
                QString::fromLatin1(": ") + exceptionMessage(std::current_exception()));
    }
    co_return index;
}

} // namespace

QCoro::Task<StoredHotkeyPresetIndexes>
readStoredHotkeyPresetIndexes(std::shared_ptr<LocalPreferences> preferences)
{
    StoredHotkeyPresetIndexes indexes;
    const QString scratchPadKey = hotkeyPresetKeyFor(HotkeyTarget::scratchPad);
    const QString createTaskKey = hotkeyPresetKeyFor(HotkeyTarget::createTask);
    indexes.scratchPad = co_await readIndex(preferences, scratchPadKey);
    indexes.createTask = co_await readIndex(preferences, createTaskKey);
    co_return indexes;
}

std::function<void(HotkeyTarget, const HotkeyPreset &)> hotkeyBindingSetter(ProviderContainer &container)
{
    return [container = &container](HotkeyTarget target, const HotkeyPreset &preset) {
        container->notifier(hotkeyBindingProvider(target)).set(preset);
    };
}

QCoro::Task<> selectHotkeyPreset(HotkeySelectionContext context, HotkeyTarget target, HotkeyPreset preset)
{
    const std::optional<int> index = hotkeyPresetIndex(target, preset);
    if (!index)
        co_return;
    if (context.setBinding)
        context.setBinding(target, preset);

    const QString key = hotkeyPresetKeyFor(target);
    const QVariant value(*index);
    try {
        if (context.preferences)
            co_await context.preferences->set(key, value);
    } catch (...) {
        logLine(QString::fromLatin1("[DesktopProviders] Failed to save preset index for ") + key +
                QString::fromLatin1(": ") + exceptionMessage(std::current_exception()));
    }

    if (auto quickCapture = context.quickCapture.lock())
        quickCapture->setPreset(target, preset);
}

} // namespace quellory
