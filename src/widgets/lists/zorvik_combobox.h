#pragma once
// The drop-down list: a flat rounded field with the current text and a chevron that turns upside
// down while the dark popup list is open.
#include <QComboBox>
#include <QVariantAnimation>

class zorvik_combobox_c : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QPixmap DropdownIcon READ dropdown_icon WRITE set_dropdown_icon)
    Q_PROPERTY(QColor OnColor READ on_color WRITE set_on_color)
    Q_PROPERTY(QColor OffColor READ off_color WRITE set_off_color)
    Q_PROPERTY(QColor SeparatorColor READ separator_color WRITE set_separator_color)
    Q_PROPERTY(bool DisableWheel READ disable_wheel WRITE set_disable_wheel)
    Q_PROPERTY(int PaddingLeft READ padding_left WRITE set_padding_left)

public:
    explicit zorvik_combobox_c(QWidget *parent = nullptr);
    ~zorvik_combobox_c() override;

    QPixmap dropdown_icon() const { return m_dropdown_icon; }
    void set_dropdown_icon(const QPixmap &pixmap);
    QColor on_color() const { return m_on_color; }
    void set_on_color(const QColor &colour);
    QColor off_color() const { return m_off_color; }
    void set_off_color(const QColor &colour);
    QColor separator_color() const;
    void set_separator_color(const QColor &colour);
    bool disable_wheel() const { return m_disable_wheel; }
    void set_disable_wheel(bool on) { m_disable_wheel = on; }
    int padding_left() const { return m_padding_left; }
    void set_padding_left(int padding);

    void showPopup() override;
    void hidePopup() override;
    void play_close_animation();

    bool popup_open() const { return m_popup_open; }
    double arrow_angle() const { return m_arrow_angle; }
    QColor background_color() const { return m_background; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private Q_SLOTS:
    void arrow_animation_valueChanged(const QVariant &value);
    void background_color_animation_valueChanged(const QVariant &value);

private:
    QColor hover_background() const;

    QPixmap m_dropdown_icon;
    QColor m_on_color{255, 255, 255, 0};
    QColor m_off_color{255, 255, 255, 13};
    bool m_disable_wheel = true;
    int m_padding_left = 11;
    QColor m_background{255, 255, 255, 13};
    double m_arrow_angle = 0;
    bool m_popup_open = false;
    QVariantAnimation *m_arrow_animation = nullptr;
    QVariantAnimation *m_background_animation = nullptr;
};
