#include "settings/help/help_settings.h"
#include "settings/help/help_settings_fm.h"

#include "shared/kernel_access.h"

#include <QGridLayout>

help_settings_c::help_settings_c(general_settings_mgr_i *owner) : m_owner(owner) {}

help_settings_c::~help_settings_c()
{
    if (auto *form = m_form) {
        m_form = nullptr;
        form->hide();
        form->forget_entry();
    }
}

void *help_settings_c::query_interface(const iid &asked)
{
    return answer_query<general_settings_i>(this, asked);
}

QString help_settings_c::get_title()
{
    return get_translated_text(223).toUpper();
}

QString help_settings_c::get_icon_path()
{
    return QStringLiteral(":/resource/graphic/settings/help-mix.png");
}

QString help_settings_c::get_section_title(unsigned index)
{
    return get_translated_text(index == 0 ? 224 : 226).toUpper();
}

int help_settings_c::get_section_position(unsigned index)
{
    return m_form ? m_form->section_position(int(index)) : 0;
}

void help_settings_c::show_form(QWidget *container)
{
    if (!m_form) {
        m_form = new help_settings_fm_c(this, container);
        auto *layout = qobject_cast<QGridLayout *>(container->layout());
        if (!layout && !container->layout()) {
            layout = new QGridLayout(container);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        if (layout && layout->indexOf(m_form) < 0)
            layout->addWidget(m_form, 0, 0);
        m_form->show_faq(1);
    }
    m_form->show();
}

void help_settings_c::close_form()
{
    if (m_form)
        m_form->hide();
}
