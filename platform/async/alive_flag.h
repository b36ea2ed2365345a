#pragma once

#include <memory>

namespace quellory {

// Says whether the object that handed it out still lives. Cheap to copy; take one before a
// co_await in a member coroutine and check it after, before touching `this`:
//     const auto alive = m_alive.token();
//     auto result = co_await fetch();
//     if (!alive) co_return;
class AliveToken {
public:
    // A default token belongs to nothing and is always false.
    AliveToken() = default;
    explicit operator bool() const { return !m_flag.expired(); }

private:
    friend class AliveFlag;
    explicit AliveToken(std::weak_ptr<const void> flag) : m_flag(std::move(flag)) {}
    std::weak_ptr<const void> m_flag;
};

// A member of the owner, destroyed with it; every token it handed out turns false then.
// Copying an owner gives the copy a flag of its own: tokens track one object, not its value.
class AliveFlag {
public:
    AliveFlag() = default;
    AliveFlag(const AliveFlag &) : AliveFlag() {}
    AliveFlag &operator=(const AliveFlag &) { return *this; }
    ~AliveFlag() = default;

    AliveToken token() const { return AliveToken(m_flag); }
    // Turns every token handed out so far false while the owner lives on (for example when a
    // view is torn down but its object is reused).
    void invalidate() { m_flag = std::make_shared<char>(); }

private:
    std::shared_ptr<const void> m_flag = std::make_shared<char>();
};

} // namespace quellory
