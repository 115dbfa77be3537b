#pragma once
// The page that fills the main page's device area while no device module is loaded.
#include "widgets/forms/form_base.h"

#include <QWidget>

class QLabel;

class no_device_fm_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    explicit no_device_fm_c(QWidget *parent = nullptr);

    /// Makes the page a child of the container and the whole of its grid layout.
    void attach_to(QWidget *container);
    void retranslate(u16 language) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *make_icon(QWidget *parent, const QString &name, const QString &picture, bool circle);

    QLabel *m_headline = nullptr;
    QLabel *m_hint = nullptr;
    QWidget *m_warning = nullptr;
    QWidget *m_arrow = nullptr;
    QWidget *m_disconnect = nullptr;
};
