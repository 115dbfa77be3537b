#pragma once
// A large card-shaped button: icon above caption, a horizontal sheen, a rim that darkens on hover
// and a violet border that shows the checked state.
#include <QAbstractButton>
#include <QVariantAnimation>

class card_button_c : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QColor TextColor READ text_color WRITE set_text_color)
    Q_PROPERTY(QColor BorderColor READ border_color WRITE set_border_color)
    Q_PROPERTY(QColor BackgroundColor READ background_color WRITE set_background_color)

public:
    explicit card_button_c(QWidget *parent = nullptr);
    ~card_button_c() override;

    QColor text_color() const { return m_text_color; }
    void set_text_color(const QColor &colour);
    QColor border_color() const { return m_border_color; }
    void set_border_color(const QColor &colour);
    QColor background_color() const { return m_background_color; }
    void set_background_color(const QColor &colour);

    double hover_level() const { return m_hover_level; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void btn_toggled(bool checked);

private:
    static constexpr double hover_on = 0.5;
    static constexpr double hover_off = 0;

    QColor m_text_color{255, 255, 255, 204};
    QColor m_border_color{0x75, 0x38, 0xFF, 0};
    QColor m_background_color{0x01, 0x0B, 0x18, 128};
    double m_hover_level = 0;
    QVariantAnimation *m_border_animation = nullptr;
    QVariantAnimation *m_hover_animation = nullptr;
};
