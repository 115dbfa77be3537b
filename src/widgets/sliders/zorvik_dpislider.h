#pragma once
// A horizontal track with one round handle per sensitivity stage of a mouse; the selected stage
// shows its value in a bubble above the track.
#include <QWidget>
#include <memory>
#include <vector>

class Handle;

class zorvik_dpislider_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int min_dpi READ min_dpi WRITE set_min_dpi)
    Q_PROPERTY(int max_dpi READ max_dpi WRITE set_max_dpi)
    Q_PROPERTY(int dpi_step READ dpi_step WRITE set_dpi_step)
    Q_PROPERTY(int count READ count WRITE set_count)
    Q_PROPERTY(QColor start_color READ start_color WRITE set_start_color)
    Q_PROPERTY(QColor end_color READ end_color WRITE set_end_color)

public:
    explicit zorvik_dpislider_c(QWidget *parent = nullptr);
    ~zorvik_dpislider_c() override;

    int min_dpi() const { return m_min; }
    void set_min_dpi(int value) { m_min = value; }
    int max_dpi() const { return m_max; }
    void set_max_dpi(int value) { m_max = value; }
    int dpi_step() const { return m_step; }
    void set_dpi_step(int value) { m_step = value; }
    int count() const { return int(m_handles.size()); }
    /// Adds stages at value 0 or removes the highest ones; a negative count is stored as 0.
    void set_count(int count);
    QColor start_color() const { return m_start_color; }
    void set_start_color(const QColor &colour) { m_start_color = colour; }
    QColor end_color() const { return m_end_color; }
    void set_end_color(const QColor &colour) { m_end_color = colour; }

    QPoint handle_center(int value) const;
    static QString dpi_text(int value, bool short_form);
    /// The value under a pointer at x, rounded down to the step.
    int value_at(int x) const;

    Handle *handle(int position) const;
    void set_stage_value(int position, int value);
    bool dragging() const { return m_dragging; }

Q_SIGNALS:
    void itemValueChanged(int, int);
    void itemSelectedChanged(int);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int snap_down(int value) const { return m_step > 0 ? value / m_step * m_step : value; }

    int m_min = 0;
    int m_max = 99;
    int m_step = 1;
    QColor m_start_color{255, 255, 255, 64};
    QColor m_end_color{255, 255, 255, 64};
    std::vector<std::unique_ptr<Handle>> m_handles;
    bool m_dragging = false;
};
