#pragma once
// The pop-up of a device card's info button: how the device is connected, its battery and the
// rows of information that its module gives.
#include "widgets/forms/form_base.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;
class QProgressBar;
class module_ui_i;

class device_context_menu_fm_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    explicit device_context_menu_fm_c(QWidget *parent = nullptr);

    /// Fills the pop-up from the loaded module of the type; without one it stays as built.
    void fill(u16 type);
    void relayout() override;
    void retranslate(u16 language) override;

    /// The battery bar's colour for a level, or the charging colour.
    static QColor battery_color(int level, bool charging);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    module_ui_i *module_ui() const;

    u16 m_type = 1;
    QString m_connection_name = QStringLiteral("USB");
    QList<QPair<QLabel *, QLabel *>> m_rows;

    QWidget *m_content = nullptr;
    QLabel *m_connection = nullptr;
    QLabel *m_connection_icon = nullptr;
    QLabel *m_connect_name = nullptr;
    QWidget *m_battery = nullptr;
    QProgressBar *m_bar = nullptr;
    QWidget *m_mask = nullptr;
    QWidget *m_battery_lb_mask = nullptr;
    QLabel *m_battery_status = nullptr;
    QLabel *m_battery_level = nullptr;
};
