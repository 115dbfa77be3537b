#pragma once
// A one-line version label on a dark band with a thin pink-to-violet stripe at its left edge.
#include "widgets/forms/form_base.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class version_widget_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    explicit version_widget_c(QWidget *parent = nullptr);
    ~version_widget_c() override;

    void set_version_text(const QString &text);
    QString version_text() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fit_label();

    QWidget *m_version = nullptr;
    QLabel *m_label = nullptr;
    QPointer<QWidget> m_band;
};
