#pragma once
// The plug-in manager's page over the main window's content: the installed plug-ins by name.
#include "widgets/forms/form_base.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

class manager_page_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    /// Covers `content` and follows its size.
    explicit manager_page_c(QWidget *content);

    void set_plugin_names(const QStringList &names);
    void retranslate(u16 language) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_list = nullptr;
};
