#include "kernel/quick_guide.h"

#include "shared/kernel_access.h"
#include "shared/settings_file.h"

namespace {

const QString tutorial_key = QStringLiteral("Tutorial");
const QString picture_folder = QStringLiteral(":/resource/graphic/tutorial/orvex/");

struct guide_page {
    const char *picture;
    u32 title;
    u32 description;
    bool capitals;
};

constexpr u32 text_title = 887;
constexpr u32 text_subtitle = 888;
constexpr guide_page guide_pages[] = {
    {"tutorial_1.png", 889, 890, false},
    {"tutorial_2.png", 143, 891, false},
    {"tutorial_3.png", 892, 893, true},
    {"tutorial_4.png", 894, 895, false},
};

}

quick_guide_c::quick_guide_c(QString settings_path) : m_settings_path(std::move(settings_path)) {}

quick_guide_c::~quick_guide_c()
{
    // A form closed a moment ago waits for its deletion and would tell this guide then.
    for (tutorial_overlay_fm_c *form : {m_form.data(), m_closed_form.data()})
        if (form)
            form->set_owner(nullptr);
    delete m_form.data();
    delete m_closed_form.data();
}

bool quick_guide_c::queue_if_new(queue_overlay_mgr_i *queue)
{
    qint32 closed = 0;
    read_settings_int(m_settings_path, tutorial_key, closed);
    if (closed > 0 || m_queued || !queue)
        return false;
    m_queued = true;
    queue->add_overlay(this);
    queue->show_next_overlay();
    return true;
}

void quick_guide_c::show_overlay()
{
    if (!m_form)
        build();
    m_form->set_owner(this);
    m_form->show_overlay();
}

void quick_guide_c::close_overlay()
{
    if (m_form)
        m_form->close_overlay();
}

void quick_guide_c::on_overlay_closed(queue_overlay_i *)
{
    if (m_queue)
        m_queue->on_overlay_closed(this);
}

void quick_guide_c::build()
{
    m_form = new tutorial_overlay_fm_c(this);
    m_form->set_title(get_translated_text(text_title));
    m_form->set_subtitle(get_translated_text(text_subtitle));
    for (const auto &page : guide_pages) {
        const QString title = get_translated_text(page.title);
        m_form->add_page(picture_folder + QLatin1String(page.picture), page.capitals ? title.toUpper() : title,
                         get_translated_text(page.description));
    }
    m_form->set_branding_page(tutorial_overlay_fm_c::picture_start,
                              QVariantList{QVariant(picture_folder + QStringLiteral("Branding.png"))});
}

void quick_guide_c::on_tutorial_overlay_close()
{
    if (!m_form)
        return;
    m_closed_form = m_form;
    m_form->deleteLater();
    m_form = nullptr;
    qint32 closed = 0;
    read_settings_int(m_settings_path, tutorial_key, closed);
    make_user_writable(m_settings_path);
    write_settings_int(m_settings_path, tutorial_key, closed + 1);
}
