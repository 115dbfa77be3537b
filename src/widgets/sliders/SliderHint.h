#pragma once
// The floating one-line hint of sliders and icon buttons: a small shadowed bubble in a window of
// its own that fades in and out.
#include <QVariantAnimation>
#include <QWidget>

class SliderHint : public QWidget {
    Q_OBJECT

public:
    explicit SliderHint(QWidget *parent = nullptr);
    ~SliderHint() override;

    void set_text(const QString &text);
    QString text() const { return m_text; }
    void set_show(bool show);
    double opacity() const { return m_opacity; }

    /// A slider value as the hint shows it: 6 significant digits for a whole number, else 3.
    static QString value_text(double value);
    /// When the window of `owner` loses activation, a visible hint fades out (the sliders' rule).
    void fade_out_with_window_of(QWidget *owner);

    /// The width that holds `text` with the hint's padding on both sides.
    int width_for(const QString &text) const;
    /// Takes that width, moves its top-left corner to `global` and shows `text` from then on.
    void place(const QPoint &global, const QString &text);

public Q_SLOTS:
    void fadeInAnimation();
    void fadeOutAnimation();
    void animationValueChanged(const QVariant &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_text;
    bool m_show = true;
    QColor m_text_color{255, 255, 255, 204};
    QColor m_background{0x20, 0x27, 0x31};
    double m_opacity = 0;
    QWidget *m_surface = nullptr;
    QObject *m_owner = nullptr;
    QVariantAnimation *m_fade_in = nullptr;
    QVariantAnimation *m_fade_out = nullptr;
};
