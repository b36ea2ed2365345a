#pragma once

// Turns the queued XP awards into toasts, one at a time: an award waits 1.5 s at the head of the
// queue, then shows as soon as no other toast is visible. With "Rise" off the queue is emptied
// instead. It listens only while it exists (the window keeps one beside its toasts).

#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

inline constexpr auto kGamificationToastDelay = std::chrono::milliseconds(1500);
inline constexpr auto kGamificationToastDuration = std::chrono::seconds(5);

class GamificationToastPresenter : public QObject {
    Q_OBJECT

public:
    // `openStatistics` is the toast's "View": it opens "/statistics".
    GamificationToastPresenter(ProviderContainer &container, Scheduler &scheduler,
                               std::function<void()> openStatistics, QObject *parent = nullptr);
    ~GamificationToastPresenter() override;

private:
    // One pass over the queue and the visible toast.
    void present();

    ProviderContainer &m_container;
    Scheduler &m_scheduler;
    std::function<void()> m_openStatistics;
    std::optional<std::uint64_t> m_waiting;
    std::optional<std::uint64_t> m_ready;
    Timer m_timer;
    bool m_presenting = false;
    bool m_again = false;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
