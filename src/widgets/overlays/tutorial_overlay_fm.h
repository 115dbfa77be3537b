#pragma once
// The paged quick guide: a start page, then content pages of a picture, a title and a
// description, stepped through with a back and a forward button. It waits in the overlay queue.
#include "shared/overlay_interfaces.h"
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_owner.h"
#include "widgets/overlays/tutorial_paging.h"

#include <QVariantList>
#include <vector>

class QLabel;
class QStackedWidget;
class elide_label_c;
class zorvik_button_c;
class zorvik_scaled_button_c;
class zorvik_solid_button_c;

class tutorial_overlay_owner_i : public overlay_owner_c {
public:
    virtual void on_tutorial_overlay_close() = 0;

protected:
    ~tutorial_overlay_owner_i() = default;
};

class tutorial_overlay_fm_c : public overlay_form_c, public queue_overlay_i {
    Q_OBJECT

public:
    static constexpr double tutorial_background_opacity = 0.3;
    enum branding { plain_start = 0, picture_start = 1, device_start = 2 };

    explicit tutorial_overlay_fm_c(tutorial_overlay_owner_i *owner, QWidget *parent = nullptr);
    /// Tells the queue and the owner once more.
    ~tutorial_overlay_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override;

    void set_title(const QString &title);
    void set_subtitle(const QString &subtitle);
    void add_page(const QString &image, const QString &title, const QString &description);
    void set_branding_page(quint32 kind, const QVariantList &items);

    void set_owner(queue_overlay_owner_i *owner) override { m_queue_owner = owner; }
    void show_overlay() override;
    void close_overlay() override;
    bool is_showing() override { return isVisible(); }
    int priority() override { return 0; }

    const tutorial_paging_c &paging() const { return m_paging; }

    void retranslate(u16 language) override;
    void relayout() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void on_faded_in() override;
    void report_close() override;

private Q_SLOTS:
    void on_btn_close_clicked();
    void on_btn_skip_clicked();
    void on_btn_start_clicked();
    void on_tabWidget_currentChanged(int index);

private:
    struct page {
        QString image;
        QString title;
        QString description;
    };

    void build();
    QWidget *build_plain_start();
    QWidget *build_picture_start();
    QWidget *build_device_start();
    QWidget *build_content();
    QWidget *build_bottom();
    void prepare_device_start(quint16 type);
    void update_page();
    void update_layout();
    void show_content_page(const page &shown);
    void fit_start_page();
    static int text_height(const QString &text, const QFont &font, int width);

    queue_overlay_owner_i *m_queue_owner = nullptr;
    QWidget *m_start_page = nullptr;
    std::vector<page> m_pages;
    tutorial_paging_c m_paging;
    quint32 m_branding = plain_start;
    QVariantList m_branding_items;

    QWidget *m_panel = nullptr;
    QStackedWidget *m_tabs = nullptr;
    QWidget *m_tab_start = nullptr;
    QWidget *m_tab_start_2 = nullptr;
    QWidget *m_tab_module_start = nullptr;
    QWidget *m_tab_content = nullptr;
    QWidget *m_start_bar = nullptr;
    elide_label_c *m_start_title = nullptr;
    elide_label_c *m_start_title_2 = nullptr;
    elide_label_c *m_start_title_3 = nullptr;
    elide_label_c *m_content_title = nullptr;
    QLabel *m_start_description = nullptr;
    QLabel *m_start_description_2 = nullptr;
    QLabel *m_start_description_3 = nullptr;
    QLabel *m_content_description = nullptr;
    QLabel *m_device_name = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_img_start = nullptr;
    QLabel *m_img_module = nullptr;
    QLabel *m_img_content = nullptr;
    QWidget *m_bottom = nullptr;
    QLabel *m_bookmark = nullptr;
    zorvik_button_c *m_skip = nullptr;
    zorvik_solid_button_c *m_start = nullptr;
    zorvik_scaled_button_c *m_close = nullptr;
};
