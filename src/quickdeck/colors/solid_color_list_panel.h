#pragma once
// The colour part of the general light editor: a preview of the light's colour, the saved colours
// as swatches to click, and a button that asks for the colour picker.
#include "quickdeck/colors/saved_color_store.h"

#include <QColor>
#include <QWidget>

class zorvik_fade_button_c;

/// What the saved-colour list tells its editor.
class solid_color_list_panel_owner_i {
public:
    /// The swatch's colour as RGB, its brightness as alpha.
    virtual void color_selected(const QColor &color) = 0;
    virtual void open_color_panel() = 0;

protected:
    ~solid_color_list_panel_owner_i() = default;
};

class solid_color_list_panel_c : public QWidget {
    Q_OBJECT

public:
    solid_color_list_panel_c(solid_color_list_panel_owner_i *owner, QWidget *parent = nullptr);
    ~solid_color_list_panel_c() override;

    void set_current_color(const QColor &color);
    QColor current_color() const { return m_current; }
    const saved_color_store_c &saved() const { return m_saved; }
    zorvik_fade_button_c *add_button() const { return m_add; }
    /// Places the swatches seven to a row and the add button after them.
    void layout_swatches();

public Q_SLOTS:
    void btn_add_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    solid_color_list_panel_owner_i *m_owner;
    zorvik_fade_button_c *m_add;
    QColor m_current{84, 51, 255};
    saved_color_store_c m_saved;
};

/// The add button's pictures, shared by the colour picker.
void set_add_swatch_pictures(zorvik_fade_button_c *button);
