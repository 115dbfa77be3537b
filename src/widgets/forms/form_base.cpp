#include "widgets/forms/form_base.h"

#include "shared/kernel_interfaces.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

const QString role_normal = QStringLiteral("KELVANE");
const QString role_light = QStringLiteral("KELVANE Light");
const QString role_medium = QStringLiteral("KELVANE Medium");

struct font_row {
    std::initializer_list<u16> languages;
    const char *normal;
    const char *light;
    const char *medium;
};

// Swedish (14) has no row of its own and takes the fallback families.
const font_row font_rows[] = {
    {{0, 4, 5, 6, 7, 8, 9, 10, 13}, "KELVANE OX", "KELVANE OX Light", "KELVANE OX Medium"},
    {{3, 16}, "Noto Sans", "Noto Sans Light", "Noto Sans Light Medium"},
    {{11}, "Noto Sans JP", "Noto Sans JP Light", "Noto Sans JP Medium"},
    {{12}, "Noto Sans KR", "Noto Sans KR Light", "Noto Sans KR Medium"},
    {{2}, "Noto Sans SC", "Noto Sans SC Light", "Noto Sans SC Medium"},
    {{1}, "Noto Sans TC", "Noto Sans TC Light", "Noto Sans TC Medium"},
    {{15}, "Noto Sans Thai", "Noto Sans Thai Light", "Noto Sans Thai Medium"},
};

QString widget_text(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

}

form_base_c::form_base_c()
{
    for (const auto &row : font_rows)
        for (const u16 language : row.languages)
            set_language_fonts(language, QLatin1String(row.normal), QLatin1String(row.light),
                               QLatin1String(row.medium));
}

form_base_c::~form_base_c()
{
    if (m_registry)
        m_registry->remove_listener(static_cast<listener_i *>(this));
}

void *form_base_c::query_interface(const iid &asked)
{
    return answer_query<listener_i, language_listener_i>(this, asked);
}

void form_base_c::release()
{
    delete this;
}

void form_base_c::on_listener_mgr_destroyed(listener_mgr_i *mgr)
{
    if (mgr != m_registry)
        return;
    m_registry = nullptr;
    m_language_mgr = nullptr;
}

void form_base_c::on_language_changed()
{
    if (m_language_mgr)
        apply_language(m_language_mgr->language());
}

void form_base_c::attach_language_manager(interface_i *kernel)
{
    if (!kernel) {
        m_registry = nullptr;
        m_language_mgr = nullptr;
        return;
    }
    m_registry = query<listener_mgr_i>(kernel);
    if (!m_registry) {
        m_language_mgr = nullptr;
        return;
    }
    m_registry->add_listener(query<listener_i>(static_cast<listener_i *>(this)));
    m_language_mgr = query<language_mgr_i>(m_registry);
    if (m_language_mgr)
        apply_language(m_language_mgr->language());
}

void form_base_c::attach_to_kernel()
{
    if (auto *factory = comp_creator())
        attach_language_manager(factory->owner());
}

form_base_c::text_item *form_base_c::find(QWidget *widget)
{
    for (auto &item : m_items)
        if (widget && item.widget == widget)
            return &item;
    return nullptr;
}

const form_base_c::text_item *form_base_c::find(QWidget *widget) const
{
    return const_cast<form_base_c *>(this)->find(widget);
}

void form_base_c::add_text_item(QWidget *widget, const QString &role, int pixel_size, double letter_spacing, bool bold,
                                bool italic, bool tooltip_from_text)
{
    if (!widget || find(widget))
        return;
    m_items.push_back({bold, italic, tooltip_from_text, pixel_size, letter_spacing, role, widget});
}

void form_base_c::update_text_item(QWidget *widget, const QString &role, int pixel_size, double letter_spacing,
                                   bool bold, bool italic, bool tooltip_from_text)
{
    if (text_item *item = find(widget))
        *item = {bold, italic, tooltip_from_text, pixel_size, letter_spacing, role, widget};
}

bool form_base_c::has_text_item(QWidget *widget) const
{
    return find(widget) != nullptr;
}

QString form_base_c::font_family(u16 language, const QString &role) const
{
    const auto row = m_fonts.constFind(language);
    if (row != m_fonts.cend()) {
        const auto entry = row->constFind(role);
        if (entry != row->cend())
            return *entry;
    }
    return role.contains(QLatin1String("light"), Qt::CaseInsensitive) ? QStringLiteral("KELVANE OX Light")
                                                                      : QStringLiteral("KELVANE OX");
}

void form_base_c::set_language_fonts(u16 language, const QString &normal, const QString &light, const QString &medium)
{
    m_fonts[language] = {{role_normal, normal}, {role_light, light}, {role_medium, medium}};
}

QFont form_base_c::build_font(const text_item &item, u16 language) const
{
    QFont font;
    font.setFamily(font_family(language, item.role));
    font.setPixelSize(item.pixel_size);
    font.setWeight(item.bold ? QFont::Bold : QFont::Normal);
    font.setStyle(item.italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setLetterSpacing(QFont::PercentageSpacing, 100 + 100 * item.letter_spacing);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

void form_base_c::apply_tooltip(const text_item &item)
{
    const QString text = widget_text(item.widget);
    if (item.tooltip_from_text && !text.isEmpty())
        item.widget->setToolTip(text);
}

void form_base_c::apply_text_font(QWidget *widget)
{
    if (!m_language_mgr)
        return;
    const text_item *item = find(widget);
    if (!item)
        return;
    item->widget->setFont(build_font(*item, m_language_mgr->language()));
    apply_tooltip(*item);
}

void form_base_c::apply_language(u16 language)
{
    retranslate(language);
    for (const auto &item : m_items)
        if (item.widget)
            item.widget->setFont(build_font(item, language));
    for (const auto &item : m_items)
        if (item.widget)
            apply_tooltip(item);
    relayout();
}

QString to_title_case(const QString &text)
{
    QStringList words = text.toLower().split(u' ', Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word[0].toUpper();
    return words.join(u' ');
}
