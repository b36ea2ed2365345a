#pragma once

// The main window's side of secondary windows (the scratch pad popped out): create one or focus the
// one there is, list them, close them all; and what every secondary window answers on its control
// channel. Windows are made and reached through the multi-window facility, so each call here is a
// message to another engine and every failure is logged, never thrown.

#include "app/boot/secondary_window_args.h"

#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// The methods a secondary window answers on its control channel.
namespace secondary_window_methods {
inline const QString close = QStringLiteral("quellory_close");
inline const QString focus = QStringLiteral("quellory_focus");
inline const QString connectivity = QStringLiteral("quellory_connectivity");
} // namespace secondary_window_methods

// One window as the facility lists it.
struct ListedWindow {
    QString windowId;
    QString windowArgument;
};

// The multi-window facility, as the main window uses it. Each call may throw.
class WindowFacility {
public:
    virtual ~WindowFacility() = default;
    // Every secondary window; none when the facility has no answer.
    virtual QCoro::Task<std::optional<std::vector<ListedWindow>>> windows() = 0;
    // Starts a window with `argument`, invisible until its own boot shows it; its identifier.
    virtual QCoro::Task<QString> createWindow(QString argument, bool hiddenAtLaunch) = 0;
    // Calls `method` on the window's control channel and waits for its answer.
    virtual QCoro::Task<QCborValue> invoke(QString windowId, QString method, QCborValue arguments) = 0;
};

class SecondaryWindows {
public:
    explicit SecondaryWindows(std::shared_ptr<WindowFacility> facility) : m_facility(std::move(facility)) {}

    // The scratch-pad window: the existing one focused (a failed focus is logged and still answers
    // its identifier), else a new one; none when it could not be created.
    QCoro::Task<std::optional<QString>> openScratchPad() const;
    QCoro::Task<std::optional<QString>> createScratchPad() const;
    QCoro::Task<std::optional<QString>> findScratchPad() const;
    // Asks every window of ours to close, one after another; windows of other kinds are skipped.
    QCoro::Task<> closeAll() const;

private:
    std::shared_ptr<WindowFacility> m_facility;
};

// What a secondary window does for each method of its control channel.
struct SecondaryWindowMethodSteps {
    std::function<QCoro::Task<>()> close;
    std::function<void()> focus;
    std::function<void(bool online)> connectivity;
};

// Answers one call: "quellory_close", "quellory_focus", "quellory_connectivity" (true: online;
// false or anything else: offline). Any other method fails with a ChannelError
// "Not implemented: <method>".
QCoro::Task<QCborValue> answerSecondaryWindowMethod(const SecondaryWindowMethodSteps &steps, QString method,
                                                    QCborValue arguments);

} // namespace quellory
