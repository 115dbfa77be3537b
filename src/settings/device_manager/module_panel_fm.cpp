#include "settings/device_manager/module_panel_fm.h"
#include "shared/device_interfaces.h"
#include "shared/header_constants.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "update/update_books.h"
#include "update/update_info.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/display/elide_label.h"
#include "widgets/forms/zorvik_context_menu.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace {

constexpr u32 text_up_to_date = 204;
constexpr u32 text_update_ready = 205;
constexpr u32 text_disconnected = 208;
constexpr u32 text_previous_suite = 266;
constexpr u32 text_restart = 13;
constexpr u16 state_previous_suite_module = 8;
constexpr u16 state_update_waits = 5;
const QString logo = QStringLiteral("://resource/graphic/KELVANE_Logo.png");
const QString restart_icon = QStringLiteral("://resource/graphic/icons/functions/key-os-reboot.png");
const QString none_downloaded = QStringLiteral("0.0.0.0");

const QString placeholders[] = {
    QStringLiteral("://resource/graphic/placeholder/mouse-general-145x130.png"),
    QStringLiteral("://resource/graphic/placeholder/keyboard-general-145x130.png"),
    QStringLiteral("://resource/graphic/placeholder/headset-general-145x130.png"),
    QStringLiteral("://resource/graphic/placeholder/mousepad-general-145x130.png"),
};

bool older(const QString &installed, const QString &available)
{
    return version_less(read_version(installed), read_version(available));
}

} // namespace

module_panel_fm_c::module_panel_fm_c(device_mgr_settings_fm_c *page, QWidget *parent)
    : module_panel_base_fm_c(page, parent)
{
    setObjectName(QStringLiteral("module_panel_fm_c"));
    register_text_items();
}

void module_panel_fm_c::init(u16 type, bool connected)
{
    const QStringList names = get_image_list(type);
    m_name->setText(names.value(0));
    m_second_line->setText(names.size() >= 2 ? names.at(1) : QString());
    m_option->set_hover_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/option/option_hover.png")));
    m_option->set_normal_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/option/option_normal.png")));
    m_option->set_press_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/option/option_hover.png")));
    module_panel_base_fm_c::init(type, connected);
}

QMap<qint16, QString> module_panel_fm_c::module_status_images(device_module_i *module)
{
    QMap<qint16, QString> images;
    auto *usage = query<generic_usage_i>(module);
    QByteArray bytes;
    if (!usage || !usage->get(prop::module_status_image, bytes))
        return images;
    QDataStream stream(bytes);
    stream >> images;
    if (stream.status() != QDataStream::Ok)
        images.clear();
    return images;
}

QString module_panel_fm_c::find_disabled_image(const QString &name, const QString &folder, int depth)
{
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString file_name = file.fileName();
        if (file_name.endsWith(QStringLiteral("_disable.png"), Qt::CaseInsensitive) &&
            (name.isEmpty() || file_name.contains(name, Qt::CaseInsensitive)))
            return file.absoluteFilePath();
    }
    if (depth < 1)
        return {};
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &sub : folders) {
        QString found = find_disabled_image(name, dir.filePath(sub), depth - 1);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void module_panel_fm_c::load_image()
{
    if (!get_settings_tool())
        return;
    m_image_path = logo;
    if (device_module_i *found = module()) {
        if (m_connected) {
            const QMap<qint16, QString> images = module_status_images(found);
            m_image_path = images.value(found->module_state() == state_previous_suite_module ? 8 : 0);
        }
    } else {
        QString colour;
        QByteArray attribute;
        if (get_device_attribute(m_type, QStringLiteral("ModleColor"), attribute)) {
            QDataStream stream(attribute);
            stream >> colour;
        }
        m_image_path = find_disabled_image(colour, get_install_dir(m_type) + QStringLiteral("Graphics/"), 5);
        if (!QFileInfo::exists(m_image_path)) {
            const u16 category = get_device_category(m_type);
            if (category < std::size(placeholders))
                m_image_path = placeholders[category];
        }
    }
    if (m_image_path.isEmpty() || !QFileInfo::exists(m_image_path))
        m_image_path = logo;

    QPixmap pixmap = kit::fitted(kit::picture(m_image_path), QSize(145, 130));
    if (!m_connected || m_update_state == state_previous_suite) {
        QImage shade = pixmap.toImage();
        {
            QPainter painter(&shade);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(shade.rect(), QColor(0, 0, 0, 102));
        }
        QPainter painter(&pixmap);
        painter.drawImage(QPoint(0, 0), shade);
    }
    m_picture = pixmap;
    m_logo->update();
}

void module_panel_fm_c::refresh_update_state()
{
    auto *updater = service<auto_updater_i>();
    if (!updater)
        return;
    const QList<u16> related = get_related_types(m_type);
    const QString installed_dll = get_dll_version(m_type);
    const QString installed_images = get_images_version(m_type);

    const update_books_c books(update_dir());
    const QString downloaded_dll = books.downloaded_version(m_type, QStringLiteral("Dll"));
    const QString downloaded_images = books.downloaded_version(m_type, QStringLiteral("Images"));

    int state = state_current;
    QString text = get_translated_text(text_up_to_date);
    QString button;
    QString icon;

    if (!m_connected) {
        m_info->hide();
        m_option->show();
        state = state_disconnected;
        text = get_translated_text(text_disconnected);
    } else {
        device_module_i *found = module();
        if (!found) {
            m_info->hide();
            m_option->show();
            m_description->setText(get_translated_text(text_update_ready));
            return;
        }
        bool firmware_pending = false;
        for (u16 t : related) {
            const QString available =
                books.downloaded_version(m_type, update_books_c::package_prefix(t, QStringLiteral("Firmware")));
            if (available != none_downloaded && older(get_fw_version(t), available)) {
                firmware_pending = true;
                break;
            }
        }
        const u16 module_state = found->module_state();
        if (module_state == state_previous_suite_module) {
            m_info->hide();
            m_option->hide();
            state = state_previous_suite;
            text = get_translated_text(text_previous_suite);
        } else {
            m_info->show();
            m_option->show();
            const bool pending = (older(installed_dll, downloaded_dll) || firmware_pending ||
                                  older(installed_images, downloaded_images)) &&
                                 downloaded_dll != none_downloaded && downloaded_images != none_downloaded;
            if ((pending && updater->check_packages()) || (!pending && module_state == state_update_waits)) {
                state = state_available;
                text = get_translated_text(text_update_ready);
                button = get_translated_text(text_restart);
                icon = restart_icon;
            }
        }
    }
    set_update_state(state, text, button, icon);
    relayout();
}

void module_panel_fm_c::update_clicked()
{
    if (device_module_i *found = module())
        found->start_update();
}

void module_panel_fm_c::option_clicked()
{
    if (module_not_loaded()) {
        post_message_value(MSG_SHOW_CHANGE_LOG, qint16(m_type));
        return;
    }
    popup_menu();
}
