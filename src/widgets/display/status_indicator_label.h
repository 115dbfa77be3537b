#pragma once
// A label that shows a status as a small coloured dot with a halo at its right end and the
// status's name left of it.
#include <QLabel>

class status_indicator_label_c : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor TextColor READ text_color WRITE set_text_color)

public:
    struct status {
        QColor colour;
        QString name;
        int state;
    };

    explicit status_indicator_label_c(QWidget *parent = nullptr);

    QColor text_color() const { return m_text_color; }
    void set_text_color(const QColor &colour);

    /// The statuses the label can show; the first entry of the current state is shown.
    void set_statuses(const QList<status> &statuses);
    void set_state(int state);
    int state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_text_color{255, 255, 255, 255};
    QList<status> m_statuses;
    int m_state = 0;
    double m_radius = 3.0;
};
