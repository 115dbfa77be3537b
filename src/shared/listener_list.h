#pragma once
// An ordered list of listeners that may be told while listeners come and go.
#include <QList>
#include <algorithm>

template <class L>
class listener_list {
public:
    /// Null and listeners already listed are ignored.
    bool add(L *listener)
    {
        if (!listener || m_items.contains(listener))
            return false;
        m_items.append(listener);
        return true;
    }

    void remove(L *listener)
    {
        if (listener)
            m_items.removeOne(listener);
    }

    bool contains(L *listener) const { return m_items.contains(listener); }
    bool empty() const { return m_items.isEmpty(); }
    const QList<L *> &items() const { return m_items; }

    /// Tells every listener in list order, over a copy of the list; a listener removed meanwhile,
    /// by itself or by another, is not told.
    template <class F>
    void notify(F &&tell) const
    {
        const QList<L *> copy = m_items;
        for (L *listener : copy)
            if (m_items.contains(listener))
                tell(listener);
    }

    /// Empties the list and returns what it held: each of these is still to be told that the
    /// list is gone.
    QList<L *> take_all() { return std::exchange(m_items, {}); }

private:
    QList<L *> m_items;
};
