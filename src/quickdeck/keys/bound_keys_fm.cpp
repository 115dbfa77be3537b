#include "quickdeck/keys/bound_keys_fm.h"

#include "keys/key_prints.h"
#include "platform/key_table.h"
#include "platform/keyboard.h"
#include "quickdeck/keys/key_container.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/language_index.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"

#include <QDataStream>

namespace {
constexpr int start_x = 24, start_y = 16;
constexpr int tile_width = 80, tile_height = 121;
constexpr int column_gap = 32, row_gap = 12;
constexpr int bottom_margin = 16;
constexpr u32 text_bound_key = 102;
const QString unbound_print = QStringLiteral(":/key_prints/resource/graphic/key_prints/new-window.svg");

/// Asks a module one generic key, with an answer buffer of its own.
bool ask(generic_usage_i *usage, const QString &key, QByteArray *answer = nullptr)
{
    QByteArray bytes;
    const bool yes = usage->get(key, bytes);
    if (answer)
        *answer = bytes;
    return yes;
}
} // namespace

bound_keys_fm_c::bound_keys_fm_c(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wg_key_container"));
    setFixedHeight(start_y + tile_height + bottom_margin);
}

QString bound_keys_fm_c::key_name(quint8 code)
{
    if (const int number = platform::high_function_key_number(code))
        return QStringLiteral("F%1").arg(number);
    const std::uint16_t evdev = platform::evdev_of_usage(code);
    const QString name = evdev ? QString::fromStdString(platform::key_name(evdev)) : QString();
    // A key that the layout doesn't name shows its code.
    return name.isEmpty() ? QStringLiteral("0x%1")
                                .arg(code, 2, 16, QLatin1Char('0'))
                                .toUpper()
                                .replace(QLatin1String("0X"), QLatin1String("0x"))
                          : name;
}

void bound_keys_fm_c::set_function_id(int function_id)
{
    m_function_id = function_id;
    refresh();
}

void bound_keys_fm_c::refresh()
{
    for (auto *tile : std::as_const(m_keys)) {
        tile->setParent(nullptr);
        delete tile;
    }
    m_keys.clear();
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return;
    const QString id = QString::number(m_function_id);
    for (u16 type : modules->loaded_types()) {
        auto *usage = query<generic_usage_i>(modules->find_module(type));
        if (!usage || !ask(usage, QStringLiteral("QuickdeckAbility")) ||
            !ask(usage, QStringLiteral("QuickdeckBindable_%1").arg(id)))
            continue;
        QByteArray answer;
        const bool bound = ask(usage, QStringLiteral("FindQuickdeck_%1").arg(id), &answer);
        auto *tile = new key_container_c(this);
        // Every line of the device's name: the model, then its variant when it has one.
        tile->set_title(get_image_list(type).join(u' '));
        if (bound) {
            // The key code is a usage, 0 to 255; an empty answer reads as 0.
            QDataStream stream(answer);
            qint8 raw = 0;
            stream >> raw;
            const quint8 code = quint8(raw);
            tile->set_key_name(key_name(code));
            tile->set_key_print(key_print_map(system_ui_language_index()).value(code));
        } else {
            tile->set_key_print(unbound_print);
        }
        tile->set_caption(get_translated_text(text_bound_key));
        tile->setProperty("Type", type);
        connect(tile, &key_container_c::pressed_key_container, this, &bound_keys_fm_c::open_device_page);
        tile->show();
        m_keys.append(tile);
    }
    layout_key_containers();
}

void bound_keys_fm_c::layout_key_containers()
{
    int x = start_x, y = start_y;
    for (int i = 0; i < m_keys.size(); ++i) {
        m_keys[i]->setGeometry(x, y, tile_width, tile_height);
        x += tile_width + column_gap;
        if (x >= width() && i + 1 < m_keys.size()) {
            x = start_x;
            y += tile_height + row_gap;
        }
    }
    // A second row of tiles stays inside the area.
    setFixedHeight(y + tile_height + bottom_margin);
}

void bound_keys_fm_c::open_device_page()
{
    auto *tile = qobject_cast<key_container_c *>(sender());
    bool ok = false;
    const int type = tile ? tile->property("Type").toInt(&ok) : 0;
    if (!ok)
        return;
    post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(type), qint16(1)));
    post_message(MSG_QUICKDECK_PAGE_CLOSE);
}

void bound_keys_fm_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layout_key_containers();
}

void bound_keys_fm_c::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layout_key_containers();
}
