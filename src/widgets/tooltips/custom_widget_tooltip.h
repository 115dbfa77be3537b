#pragma once
// A shadowed bubble that hosts a content widget of the caller's.
#include "widgets/tooltips/tooltip_base.h"

class custom_widget_tooltip_c : public tooltip_base_c {
    Q_OBJECT

public:
    explicit custom_widget_tooltip_c(QWidget *parent = nullptr);

    /// The tooltip owns the content from now on (a former content is deleted); null puts a
    /// placeholder in.
    void set_content_widget(QWidget *content);
    QWidget *content_widget() const { return m_content; }
    void set_content_margins(int trailing_space, int margin);
    QRect bubble() const { return m_bubble; }

    void relayout() override;

protected:
    QPoint placement(const QRect &target) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_content;
    QWidget *m_surface = nullptr;
    QRect m_bubble;
    int m_trailing_space = 24;
    int m_margin = 20;
};
