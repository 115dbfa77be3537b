#pragma once
// A thin level line along the top edge with a caption on the left and the percentage on the right.
#include <QWidget>

class battery_status_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int level READ level WRITE set_level)
    Q_PROPERTY(QString status READ status WRITE set_status)
    Q_PROPERTY(QColor bar_color READ bar_color WRITE set_bar_color)

public:
    explicit battery_status_c(QWidget *parent = nullptr);

    int level() const { return m_level; }
    /// Clamped to 0 ... 100.
    void set_level(int level);
    QString status() const { return m_status; }
    void set_status(const QString &status);
    QColor bar_color() const { return m_bar_color; }
    void set_bar_color(const QColor &colour) { m_bar_color = colour; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_level = 100;
    QString m_status = QStringLiteral("BATTERY STATUS");
    QColor m_bar_color{0x40, 0x40, 0x40};
};
