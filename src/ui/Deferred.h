#pragma once

#include <functional>
#include <utility>
#include <vector>

// A window made the first time something needs it, rather than at the start. What has to be
// joined to it (signals, transfers, rights) is joined as it is made.
template <typename Window>
class Deferred {
public:
    explicit Deferred(std::function<Window*()> make) : m_make(std::move(make)) {}
    Deferred(const Deferred&) = delete;
    Deferred& operator=(const Deferred&) = delete;

    Window* get()
    {
        if (!m_made) {
            m_made = m_make();
            for (const auto& join : m_joins)
                join(*m_made);
        }
        return m_made;
    }
    // The window if it is made already, else null: for what must not make it.
    Window* made() const { return m_made; }
    // Runs on the window as soon as it exists (at once, if it does).
    void whenMade(std::function<void(Window&)> join)
    {
        if (m_made)
            join(*m_made);
        m_joins.push_back(std::move(join));
    }

    Window* operator->() { return get(); }
    operator Window*() { return get(); }

private:
    std::function<Window*()> m_make;
    Window* m_made = nullptr;
    std::vector<std::function<void(Window&)>> m_joins;
};
