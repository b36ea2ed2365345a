#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quellory {

// Stops a stream listener when cancelled or destroyed. Move-only.
class StreamSubscription {
public:
    StreamSubscription() = default;
    explicit StreamSubscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    StreamSubscription(StreamSubscription &&other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    StreamSubscription &operator=(StreamSubscription &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    StreamSubscription(const StreamSubscription &) = delete;
    StreamSubscription &operator=(const StreamSubscription &) = delete;
    ~StreamSubscription() { cancel(); }

    void cancel()
    {
        if (auto cancel = std::exchange(m_cancel, {}))
            cancel();
    }
    bool isActive() const { return bool(m_cancel); }

private:
    std::function<void()> m_cancel;
};

// A single-threaded broadcast stream: every current listener gets each event, in the order they
// listened; nothing is replayed to later listeners. Copies share one stream. Listeners may cancel
// themselves or others, or add events, from inside a callback.
template <class T> class Stream {
public:
    using OnData = std::function<void(const T &)>;
    using OnError = std::function<void(std::exception_ptr)>;
    using OnDone = std::function<void()>;

    Stream() : m_core(std::make_shared<Core>()) {}

    // Listening to a closed stream reports done at once.
    [[nodiscard]] StreamSubscription listen(OnData onData, OnError onError = {}, OnDone onDone = {}) const
    {
        if (m_core->closed) {
            if (onDone)
                onDone();
            return {};
        }
        auto listener =
            std::make_shared<Listener>(Listener{std::move(onData), std::move(onError), std::move(onDone)});
        m_core->listeners.push_back(listener);
        return StreamSubscription(
            [weakCore = std::weak_ptr<Core>(m_core), weakListener = std::weak_ptr<Listener>(listener)] {
                auto listener = weakListener.lock();
                if (!listener)
                    return;
                listener->active = false;
                if (auto core = weakCore.lock())
                    std::erase(core->listeners, listener);
            });
    }

    void add(const T &value) const
    {
        dispatch([&value](Listener &listener) {
            if (listener.onData)
                listener.onData(value);
        });
    }
    void addError(std::exception_ptr error) const
    {
        dispatch([&error](Listener &listener) {
            if (listener.onError)
                listener.onError(error);
        });
    }
    // Ends the stream: listeners get done once and are dropped. Closing twice does nothing.
    void close() const
    {
        if (m_core->closed)
            return;
        m_core->closed = true;
        const auto listeners = std::exchange(m_core->listeners, {});
        for (const auto &listener : listeners) {
            if (!listener->active)
                continue;
            listener->active = false;
            if (listener->onDone)
                listener->onDone();
        }
    }

    bool isClosed() const { return m_core->closed; }
    std::size_t listenerCount() const { return m_core->listeners.size(); }

private:
    struct Listener {
        OnData onData;
        OnError onError;
        OnDone onDone;
        bool active = true;
    };
    struct Core {
        std::vector<std::shared_ptr<Listener>> listeners;
        bool closed = false;
    };

    template <class Deliver> void dispatch(Deliver deliver) const
    {
        if (m_core->closed)
            throw std::logic_error("event added to a closed stream");
        // A snapshot, so callbacks may listen or cancel while we deliver.
        const auto listeners = m_core->listeners;
        for (const auto &listener : listeners) {
            if (listener->active)
                deliver(*listener);
        }
    }

    std::shared_ptr<Core> m_core;
};

} // namespace quellory
