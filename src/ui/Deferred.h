#pragma once

#include <functional>
#include <utility>
#include <vector>

// Something made the first time it is needed rather than at the start. What has to be joined
// to it (signals, transfers, rights) is joined as it is made.
class FirstUse {
public:
    explicit FirstUse(std::function<void()> make) : m_make(std::move(make)) {}
    FirstUse(const FirstUse&) = delete;
    FirstUse& operator=(const FirstUse&) = delete;

    // Makes it now, if it is not made yet.
    void make()
    {
        if (m_made)
            return;
        m_made = true;
        m_make();
        for (const auto& join : m_joins)
            join();
    }
    bool isMade() const { return m_made; }
    // Runs as soon as it exists (at once, if it does).
    void whenMade(std::function<void()> join)
    {
        if (m_made)
            join();
        m_joins.push_back(std::move(join));
    }

private:
    std::function<void()> m_make;
    bool m_made = false;
    std::vector<std::function<void()>> m_joins;
};

// A window made on first use.
template <typename Window>
class Deferred {
public:
    explicit Deferred(std::function<Window*()> make) : m_use([this, make = std::move(make)] { m_made = make(); }) {}

    Window* get()
    {
        m_use.make();
        return m_made;
    }
    // The window if it is made already, else null: for what must not make it.
    Window* made() const { return m_made; }
    void whenMade(std::function<void(Window&)> join)
    {
        m_use.whenMade([this, join = std::move(join)] { join(*m_made); });
    }

private:
    Window* m_made = nullptr;
    FirstUse m_use;
};
