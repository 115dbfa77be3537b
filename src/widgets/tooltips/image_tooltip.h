#pragma once
// A self-painted tooltip with a title, a wrapped information text and an optional image above them.
#include "widgets/tooltips/tooltip_base.h"

#include <memory>

class image_tooltip_c : public tooltip_base_c {
    Q_OBJECT

public:
    explicit image_tooltip_c(QWidget *parent = nullptr);
    ~image_tooltip_c() override;

    void relayout() override;

protected:
    QPoint placement(const QRect &target) const override { return exact_placement(target); }
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QWidget> m_title_carrier;
    std::unique_ptr<QWidget> m_information_carrier;
    QString m_title = QStringLiteral("Default Title");
    QString m_information = QStringLiteral("Default information");
    QPixmap m_image;
};
