#pragma once
// The keycap tile of a device key bound to a Quickdeck function: a glowing frame, the device's
// name on top, the key's print (or its name) in the middle and a caption below. It brightens under
// the mouse, turns purple while pressed, and reports the press and the click.
#include "widgets/forms/form_base.h"

#include <QWidget>

class QSvgWidget;

class key_container_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    explicit key_container_c(QWidget *parent = nullptr);
    ~key_container_c() override;

    void set_title(const QString &title);
    void set_key_name(const QString &name);
    void set_caption(const QString &caption);
    /// Shows the print at the path; nothing there (an empty path too) brings the key name back.
    void set_key_print(const QString &path);

    QString title() const { return m_title; }
    QString key_name() const { return m_key_name; }
    QString caption() const { return m_caption; }
    bool pressed() const { return m_pressed; }
    bool key_print_shown() const;
    QSvgWidget *key_print() const { return m_key_print; }
    /// The text alphas now: title, key name, caption.
    QList<int> text_alphas() const;

Q_SIGNALS:
    void pressing_key_container();
    void pressed_key_container();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void animate(bool entering);
    void place_key_print();
    void repaint_if_visible();

    QWidget *m_title_font;
    QWidget *m_key_font;
    QWidget *m_caption_font;
    double m_title_opacity = 0.6;
    double m_key_opacity = 0.6;
    double m_caption_opacity = 0.25;
    double m_glow = 0.25;
    bool m_pressed = false;
    QString m_title = QStringLiteral("Input 1");
    QString m_key_name = QStringLiteral("T");
    QString m_caption = QStringLiteral("Key");
    QSvgWidget *m_key_print;
};
