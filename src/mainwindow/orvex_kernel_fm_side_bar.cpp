// The side bar's buttons of the plug-in manager and the plug-ins.
#include "mainwindow/orvex_kernel_fm.h"
#include "shared/services.h"
#include "shared/settings_interfaces.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_colorize_button.h"

#include <QDataStream>
#include <QIODevice>
#include <optional>

namespace {

constexpr int button_width = 48;
constexpr int button_height = 52;
const QColor normal_colour(255, 255, 255, 153);
const QColor hovered_colour(255, 255, 255, 255);
const char plugin_id_property[] = "PluginID";
const char page_index_property[] = "index";
const char page_id_property[] = "GeneralSettingID";

template <class T>
bool read(QByteArray &bytes, T &value)
{
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream >> value;
    return stream.status() == QDataStream::Ok;
}

/// The plug-in's name in title case; none when it does not answer.
std::optional<QString> plugin_name(plugin_i *plugin)
{
    QByteArray answer;
    QString name;
    if (!plugin->get(QStringLiteral("Name"), answer) || !read(answer, name))
        return std::nullopt;
    return to_title_case(name);
}

} // namespace

general_settings_mgr_i *orvex_kernel_fm_c::settings_mgr() const
{
    auto *owner = query<general_settings_mgr_owner_i>(m_kernel);
    return owner ? owner->general_settings_mgr() : nullptr;
}

plugin_mgr_i *orvex_kernel_fm_c::plugin_mgr() const
{
    auto *owner = query<plugin_mgr_owner_i>(m_kernel);
    return owner ? owner->plugin_mgr() : nullptr;
}

zorvik_colorize_button_c *orvex_kernel_fm_c::make_side_bar_button(int y, const QString &icon)
{
    auto *button = new zorvik_colorize_button_c(m_controls);
    button->setGeometry(0, y, button_width, button_height);
    button->setFixedSize(button_width, button_height);
    button->set_pixmap(kit::picture(icon));
    button->set_normal_color(normal_colour);
    button->set_hover_color(hovered_colour);
    button->set_select_color(hovered_colour);
    button->set_icon_align_style(0);
    button->setFocusPolicy(Qt::NoFocus);
    button->show();
    return button;
}

void orvex_kernel_fm_c::build_side_bar()
{
    // Without the settings window's pages the column stays as it is.
    auto *settings = settings_mgr();
    if (!settings || settings->page_count() < 1)
        return;
    for (auto *button : m_controls->findChildren<zorvik_colorize_button_c *>(Qt::FindDirectChildrenOnly)) {
        button->setParent(nullptr);
        delete button;
    }
    int y = 0;
    auto *plugins = plugin_mgr();
    if (auto *manager = query<generic_usage_i>(plugins)) {
        QByteArray answer;
        bool available = false;
        // A manager that is not available offers no plug-ins either.
        if (manager->get(QStringLiteral("Available"), answer) && read(answer, available) && available) {
            QByteArray icon, name;
            QString icon_path, tooltip;
            if (manager->get(QStringLiteral("ToolBarIcon"), icon))
                read(icon, icon_path);
            auto *button = make_side_bar_button(y, icon_path);
            if (manager->get(QStringLiteral("Name"), name) && read(name, tooltip))
                button->setToolTip(tooltip);
            connect(button, &QAbstractButton::clicked, this, &orvex_kernel_fm_c::plugin_mgr_button_clicked);
            y += button_height;
        }
        QList<plugin_i *> list;
        if (available)
            plugins->plugins(list);
        for (plugin_i *plugin : std::as_const(list)) {
            QByteArray unused, icon;
            QString icon_path;
            if (!plugin || !plugin->get(QStringLiteral("Available"), unused) ||
                !plugin->get(QStringLiteral("ToolBarIcon"), icon))
                continue;
            read(icon, icon_path);
            auto *button = make_side_bar_button(y, icon_path);
            button->setToolTip(plugin_name(plugin).value_or(QString()));
            button->setProperty(plugin_id_property, int(plugin->plugin_id()));
            connect(button, &QAbstractButton::clicked, this, &orvex_kernel_fm_c::plugin_button_clicked);
            y += button_height;
        }
    }
    for (int index = 0; index < settings->page_count(); ++index) {
        general_settings_i *page = settings->page_at(index);
        if (!page)
            continue;
        auto *button = make_side_bar_button(y, page->get_icon_path());
        button->setProperty(page_index_property, index);
        button->setProperty(page_id_property, int(page->get_page_id()));
        button->setToolTip(to_title_case(page->get_title()));
        connect(button, &QAbstractButton::clicked, this, &orvex_kernel_fm_c::general_settings_button_clicked);
        y += button_height;
    }
    m_controls->setFixedHeight(y);
}

void orvex_kernel_fm_c::retitle_side_bar()
{
    auto *plugins = plugin_mgr();
    auto *settings = settings_mgr();
    for (auto *button : m_controls->findChildren<zorvik_colorize_button_c *>(Qt::FindDirectChildrenOnly)) {
        bool numeric = false;
        const int plugin_id = button->property(plugin_id_property).toInt(&numeric);
        if (numeric) {
            plugin_i *plugin = plugins ? plugins->plugin(u16(plugin_id)) : nullptr;
            if (const auto name = plugin ? plugin_name(plugin) : std::nullopt)
                button->setToolTip(*name);
            continue;
        }
        const int page_id = button->property(page_id_property).toInt(&numeric);
        if (general_settings_i *page = numeric && settings ? settings->find_page(unsigned(page_id)) : nullptr)
            button->setToolTip(to_title_case(page->get_title()));
    }
}

void orvex_kernel_fm_c::general_settings_button_clicked()
{
    auto *button = qobject_cast<zorvik_colorize_button_c *>(sender());
    auto *settings = settings_mgr();
    bool numeric = false;
    const int index = button ? button->property(page_index_property).toInt(&numeric) : 0;
    if (!settings || !numeric)
        return;
    close_plugin_pages();
    settings->show_settings(unsigned(index));
}

void orvex_kernel_fm_c::plugin_mgr_button_clicked()
{
    if (auto *plugins = plugin_mgr())
        plugins->show_manager_page();
}

void orvex_kernel_fm_c::plugin_button_clicked()
{
    bool numeric = false;
    const int id = sender() ? sender()->property(plugin_id_property).toInt(&numeric) : 0;
    auto *plugins = plugin_mgr();
    plugin_i *chosen = numeric && plugins ? plugins->plugin(u16(id)) : nullptr;
    if (!chosen)
        return;
    QList<plugin_i *> list;
    plugins->plugins(list);
    for (plugin_i *plugin : std::as_const(list))
        if (plugin && plugin != chosen)
            plugin->close_page();
    if (auto *settings = settings_mgr())
        settings->close_window();
    chosen->show_page();
}

void orvex_kernel_fm_c::close_plugin_pages()
{
    auto *plugins = plugin_mgr();
    if (!plugins)
        return;
    QList<plugin_i *> list;
    plugins->plugins(list);
    for (plugin_i *plugin : std::as_const(list))
        if (plugin)
            plugin->close_page();
}
