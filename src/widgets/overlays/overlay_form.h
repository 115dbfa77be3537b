#pragma once
// The base of every overlay of the suite: a form shown over the main window's content through the
// overlay host, fading in when it appears and out when the user answers, that reports to an owner.
// Its owner deletes it; the host never does.
#include "widgets/forms/form_base.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class orvex_overlay_i;
class overlay_owner_c;

class overlay_form_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    static constexpr int fade_ms = 200;
    /// The opacity of the darkened window behind an overlay.
    static constexpr double background_opacity = 0.9;

    ~overlay_form_c() override;

    /// The main window's overlay host; with `create` it is made when missing. Null without a kernel.
    static orvex_overlay_i *host(bool create);

    QGraphicsOpacityEffect *fade_effect() const { return m_effect; }
    QPropertyAnimation *fade_animation() const { return m_fade.get(); }
    /// A closing button was pressed and the fade-out has not ended yet.
    bool is_fading_out() const;
    bool has_owner() const { return m_owner != nullptr; }

protected:
    explicit overlay_form_c(overlay_owner_c *owner, QWidget *parent = nullptr);

    /// Puts the fade on `target` (the whole form when null); nothing of it shows before a fade-in.
    void install_fade(QWidget *target);
    /// Shows the form in the host, made when missing, and fades in. Without a host the fade runs
    /// unseen.
    void show_in_host(double opacity = background_opacity);
    /// Shows the form in the host, made when missing, without fading in.
    void enter_host(double opacity = background_opacity);
    void fade_in();
    /// A second call while fading out changes nothing.
    void fade_out();
    /// Drops the fade, whose effect another effect has replaced; `install_fade` makes a new one.
    void forget_fade();
    /// Takes the form out of the host, if there is one; the form lives on.
    void close_in_host();

    /// Tells the owner that the overlay has closed; the base knows no owner operation.
    virtual void report_close() {}
    virtual void on_faded_in() {}
    /// By default: the owner is told, then the host closes the form, unless the owner deleted it.
    virtual void on_faded_out();
    /// `report_close` when there is an owner; false when the owner deleted the form in its callback.
    bool tell_owner();

    template <class O>
    O *owner_as() const
    {
        return static_cast<O *>(m_owner);
    }

private Q_SLOTS:
    void fade_animation_finished();

private:
    friend class overlay_owner_c;

    QGraphicsOpacityEffect *m_effect = nullptr;
    std::unique_ptr<QPropertyAnimation> m_fade;
    overlay_owner_c *m_owner = nullptr;
    bool m_in_fade_report = false;
};
