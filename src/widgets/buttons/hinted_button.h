#pragma once
// Base of the borderless icon buttons: owns the floating hint that fades in while the pointer is
// over the button, and lays out an icon beside a caption.
#include <QPushButton>

class SliderHint;
class QVariantAnimation;

class hinted_button_c : public QPushButton {
    Q_OBJECT

public:
    explicit hinted_button_c(QWidget *parent = nullptr);
    ~hinted_button_c() override;

    SliderHint *hint() const { return m_hint; }

Q_SIGNALS:
    void mouseHovered();
    void mouseLeaved();

protected:
    /// Fades the hint out when the window that holds the button loses activation; a form installs
    /// the button as filter of its window to get this.
    bool eventFilter(QObject *watched, QEvent *event) override;

    /// x of the icon and of the caption for an icon `pw` wide and a caption `tw` wide.
    struct placement {
        double icon_x;
        int text_x;
    };
    placement place_icon_and_caption(int align_style, int pw, double tw, bool has_icon) const;

    /// Where the hint stands: right of the button, at its top.
    QPoint hint_position() const;

    SliderHint *m_hint = nullptr;
};
