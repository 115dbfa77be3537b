#pragma once
// A shadowed tooltip with a title line and a wrapped information text, shown on hover at once or
// after a delay.
#include "widgets/tooltips/tooltip_base.h"

#include <QTimer>
#include <memory>

class medium_tooltip_c : public tooltip_base_c {
    Q_OBJECT

public:
    explicit medium_tooltip_c(QWidget *parent = nullptr);
    ~medium_tooltip_c() override;

    /// 0 or less shows at once.
    void set_hover_delay(int milliseconds) { m_delay = milliseconds; }
    bool delay_running() const { return m_delay_timer.isActive(); }
    /// Re-lays out at once while visible.
    void set_texts(const QString &title, const QString &information);
    QString title() const { return m_title; }
    QString information() const { return m_information; }
    QRect bubble() const { return m_bubble; }

    void relayout() override;

protected:
    QPoint placement(const QRect &target) const override;
    void target_entered() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint(QPainter &painter);

    QWidget *m_title_carrier;
    QWidget *m_information_carrier;
    QWidget *m_surface = nullptr;
    QString m_title = QStringLiteral("Default Title");
    QString m_information = QStringLiteral("Default information");
    QRect m_bubble;
    int m_delay = 0;
    QTimer m_delay_timer;
};
