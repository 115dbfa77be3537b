#pragma once
// The help and support page's entry: the FAQ of each product and the support request form.
#include "shared/settings_interfaces.h"

class general_settings_mgr_i;
class help_settings_fm_c;

class help_settings_c : public general_settings_i {
public:
    explicit help_settings_c(general_settings_mgr_i *owner);
    ~help_settings_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    unsigned get_page_id() override { return 2; }
    QString get_title() override;
    QString get_icon_path() override;
    int get_section_count() override { return 2; }
    QString get_section_title(unsigned index) override;
    int get_section_position(unsigned index) override;
    void show_form(QWidget *container) override;
    void close_form() override;

    void forget_form() { m_form = nullptr; }
    help_settings_fm_c *form() const { return m_form; }

private:
    general_settings_mgr_i *m_owner;
    help_settings_fm_c *m_form = nullptr;
};
