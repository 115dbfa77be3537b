#pragma once
// A bar of equally long tabs, one tinted icon each, along one edge of a page; a gradient bar
// slides to the selected tab over a soft mask.
#include "widgets/tabs/tab_bar.h"

#include <QVariantAnimation>

class zorvik_tab_c : public tab_bar_c {
    Q_OBJECT
    Q_PROPERTY(int TabCount READ tab_count WRITE set_tab_count)
    Q_PROPERTY(int CurrentTab READ current_tab WRITE set_current_tab)
    Q_PROPERTY(int TabHeight READ tab_height WRITE set_tab_height)
    Q_PROPERTY(int Edge READ edge WRITE set_edge)
    Q_PROPERTY(int BarWidth READ bar_width WRITE set_bar_width)

public:
    explicit zorvik_tab_c(QWidget *parent = nullptr);
    ~zorvik_tab_c() override;

    int tab_count() const { return m_tab_count; }
    /// A negative count is stored as 0.
    void set_tab_count(int count);
    int current_tab() const { return m_current; }
    void set_current_tab(int index);
    void set_current_tab_by_id(unsigned short id);
    int tab_height() const { return m_tab_height; }
    void set_tab_height(int height);
    int edge() const { return m_edge; }
    void set_edge(int edge);
    int bar_width() const { return m_bar_width; }
    void set_bar_width(int width);

    /// Ignored for an index outside the tabs or a path that does not exist.
    void set_tab_icon(int index, unsigned short id, const QString &path);
    void set_tab_tooltip(unsigned short id, const QString &text);

    int hit_test(const QPoint &point) const override;
    int bar_position() const { return m_bar_position; }

protected:
    void hovered(int index) override;
    void select_by_user(int index) override { move_bar(m_current, index); }
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void shift_animation_valueChanged(const QVariant &value);
    void shift_animation_finished();

private:
    bool vertical() const { return m_edge == 1 || m_edge == 3; }
    void move_bar(int from, int to);

    int m_tab_count = 3;
    int m_tab_height = 46;
    int m_edge = 1;
    int m_bar_width = 3;
    int m_bar_position = 0;
    QStringList m_icons{QString(), QString(), QString()};
    QMap<unsigned short, QString> m_tooltips;
    QVariantAnimation *m_shift_animation = nullptr;
};
