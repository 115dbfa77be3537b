#pragma once
// Where a paged guide stands: its start page (index -1) or one of its content pages.
#include <QString>

class tutorial_paging_c {
public:
    explicit tutorial_paging_c(int page_count = 0) : m_count(page_count) {}

    void set_page_count(int count) { m_count = count; }
    int page_count() const { return m_count; }
    int index() const { return m_index; }
    bool on_start_page() const { return m_index < 0; }
    bool on_last_page() const { return m_index >= 0 && m_index == m_count - 1; }
    /// "2/4" on a content page.
    QString bookmark() const { return QStringLiteral("%1/%2").arg(m_index + 1).arg(m_count); }

    /// To the next page; false when there is none and the guide ends.
    bool forward();
    /// To the previous page or the start page; false on the start page, where the guide ends.
    bool back();
    void restart() { m_index = -1; }

private:
    int m_count;
    int m_index = -1;
};
