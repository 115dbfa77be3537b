#pragma once
// The small self-painted tooltip: one wrapped text in a dark bubble with a small arrow. In hover
// mode it follows the target's Enter and Leave; in manual mode the target's Enter shows nothing.
#include "widgets/tooltips/tooltip_base.h"

#include <memory>

class mini_tooltip_c : public tooltip_base_c {
    Q_OBJECT

public:
    explicit mini_tooltip_c(QWidget *parent = nullptr);
    ~mini_tooltip_c() override;

    void set_hover_mode() { m_hover_mode = true; }
    void set_manual_mode() { m_hover_mode = false; }
    bool hover_mode() const { return m_hover_mode; }
    /// Re-lays out at once while visible.
    void set_text(const QString &text);
    QString text() const { return m_text; }
    void set_text_alignment(int alignment);

    void relayout() override;

protected:
    QPoint placement(const QRect &target) const override { return exact_placement(target); }
    void target_entered() override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QWidget> m_text_carrier;
    int m_text_alignment = Qt::AlignCenter;
    bool m_hover_mode = true;
    QString m_text = QStringLiteral("Default");
};
