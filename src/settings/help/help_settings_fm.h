#pragma once
// The help and support page: the FAQ of a chosen product, and the support request form.
#include "shared/device_interfaces.h"
#include "shared/framework.h"
#include "widgets/forms/form_base.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QVariantAnimation;
class faq_item_fm_c;
class file_upload_fm_c;
class help_settings_c;
class medium_tooltip_c;
class zorvik_button_c;
class zorvik_check_box_c;
class zorvik_combobox_c;
class zorvik_fade_button_c;

class help_settings_fm_c : public QWidget,
                           public form_base_c,
                           public device_connection_listener_i,
                           public msg_observer_i {
    Q_OBJECT

public:
    help_settings_fm_c(help_settings_c *entry, QWidget *parent = nullptr);
    ~help_settings_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    void on_device_connected(u16 type) override;
    void on_device_ready(u16) override {}
    void on_device_disconnected(u16) override {}
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    void show_faq(u16 type);
    /// Called by the FAQ entries and the attachment list when their heights change.
    void adjust_heights(bool use_current_heights);
    /// 0 the FAQ section, any other value the support section.
    int section_position(int section) const;
    void forget_entry() { m_entry = nullptr; }

    /// For tests.
    u16 shown_faq_type() const { return m_shown_type; }
    QList<faq_item_fm_c *> faq_items() const { return m_items; }
    zorvik_combobox_c *faq_products() const { return m_faq_products; }
    zorvik_combobox_c *support_products() const { return m_support_products; }
    QLineEdit *name_edit() const { return m_name; }
    QLineEdit *email_edit() const { return m_email; }
    QPlainTextEdit *message_edit() const { return m_message; }
    zorvik_check_box_c *logs_box() const { return m_logs; }
    zorvik_button_c *send_button() const { return m_send; }
    file_upload_fm_c *attachments() const { return m_upload; }
    bool sending_shown() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void on_btn_send_clicked();
    void on_edit_user_name_textChanged(const QString &text);
    void on_edit_user_email_textChanged(const QString &text);
    void on_editor_message_textChanged();
    void on_cb_faq_currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build_widgets();
    void build_faq(QGridLayout *stack);
    void build_support(QGridLayout *stack);
    void retranslate(u16 language) override;
    void relayout() override;
    void fill_faq_products();
    void fill_support_products();
    void validate_form();
    void update_send_state();
    void show_finished();
    void layout_send_area();
    void paint_sending();
    void set_send_look(u32 text, const QString &icon);
    QLabel *create_check_mark(QWidget *field);

    help_settings_c *m_entry;
    u16 m_shown_type = 0;
    QList<faq_item_fm_c *> m_items;
    QVariantAnimation *m_spinner = nullptr;
    int m_spinner_angle = 0;
    QTimer *m_busy_poll = nullptr;
    medium_tooltip_c *m_faq_tip = nullptr;
    medium_tooltip_c *m_support_tip = nullptr;
    listener_mgr_i *m_modules = nullptr;

    QWidget *m_content = nullptr;
    QWidget *m_faq = nullptr, *m_faq_title = nullptr, *m_faq_content = nullptr, *m_faq_dropdown = nullptr;
    QWidget *m_faq_items_area = nullptr;
    QWidget *m_support = nullptr, *m_support_title = nullptr, *m_support_content = nullptr;
    QWidget *m_upload_area = nullptr, *m_send_area = nullptr;
    QLabel *m_faq_label = nullptr, *m_faq_description = nullptr, *m_product_label = nullptr;
    QLabel *m_support_label = nullptr, *m_support_description = nullptr;
    QLabel *m_subject_label = nullptr, *m_name_label = nullptr, *m_email_label = nullptr, *m_message_label = nullptr;
    QLabel *m_upload_label = nullptr, *m_mandatory = nullptr;
    QLabel *m_name_mark = nullptr, *m_email_mark = nullptr, *m_message_mark = nullptr;
    zorvik_fade_button_c *m_faq_info = nullptr, *m_support_info = nullptr;
    zorvik_combobox_c *m_faq_products = nullptr, *m_support_products = nullptr;
    QLineEdit *m_name = nullptr, *m_email = nullptr;
    QPlainTextEdit *m_message = nullptr;
    zorvik_check_box_c *m_logs = nullptr;
    zorvik_button_c *m_send = nullptr;
    file_upload_fm_c *m_upload = nullptr;
};
