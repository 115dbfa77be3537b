#pragma once
// The generic tile of a device family whose module draws none: the device's picture and name on a
// card; a click opens the device's page.
#include "shared/device_interfaces.h"
#include "widgets/forms/form_base.h"

#include <QWidget>

class QLabel;

class module_tile_c : public QWidget, public form_base_c, public module_tile_i {
    Q_OBJECT

public:
    module_tile_c();

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    void init(u16 type, u32 mode) override;
    void attach_to(QWidget *placeholder) override;
    QWidget *widget() override { return this; }
    u16 product_type() override { return m_type; }
    u8 tile_kind() override { return 1; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void set_hovered(bool hovered);

    u16 m_type = 0;
    QLabel *m_picture = nullptr;
    QLabel *m_name = nullptr;
};
