#include "quickdeck/colors/saved_color_store.h"

#include "quickdeck/colors/saved_color.h"
#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

#include <QDataStream>

saved_color_store_c::saved_color_store_c(QWidget *view, std::function<void()> reloaded)
    : m_view(view), m_reloaded(std::move(reloaded))
{
    load_saved_colors();
    subscribe_messages(this, {MSG_SOLID_COLORS_CHANGED});
}

saved_color_store_c::~saved_color_store_c()
{
    unsubscribe_messages(this);
    clear();
}

void *saved_color_store_c::query_interface(const iid &asked)
{
    return answer_query<msg_observer_i>(this, asked);
}

void saved_color_store_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id != MSG_SOLID_COLORS_CHANGED)
        return;
    byte_reader reader(payload);
    const auto sender = reader.i64();
    if (!sender || *sender == 0 || *sender == identity())
        return;
    load_saved_colors();
    if (m_reloaded)
        m_reloaded();
}

int saved_color_store_c::index_at(const QPoint &point) const
{
    for (int i = 0; i < m_swatches.size(); ++i)
        if (m_swatches[i]->hit_rect().contains(point))
            return i;
    return -1;
}

void saved_color_store_c::clear()
{
    qDeleteAll(m_swatches);
    m_swatches.clear();
}

void saved_color_store_c::load_saved_colors()
{
    clear();
    for (const auto &saved : read_saved_colors(saved_colors_path()))
        append(saved.color, saved.brightness);
    // The palette's places are never fewer than its colours.
    const QList<QColor> &palette = default_saved_palette();
    if (m_swatches.size() < palette.size()) {
        clear();
        for (const QColor &color : palette)
            append(color, 255);
    }
}

void saved_color_store_c::save_saved_colors()
{
    QList<saved_color_value> colors;
    for (const auto *swatch : std::as_const(m_swatches))
        colors.append({swatch->color(), swatch->brightness()});
    write_saved_colors(saved_colors_path(), colors);
    post_message(MSG_SOLID_COLORS_CHANGED, make_payload(identity()));
}

saved_color_c *saved_color_store_c::append(const QColor &color, int brightness)
{
    auto *swatch = new saved_color_c(m_view);
    swatch->set_color(color);
    swatch->set_brightness(brightness);
    m_swatches.append(swatch);
    return swatch;
}

void saved_color_store_c::remove(qsizetype i)
{
    if (i < 0 || i >= m_swatches.size())
        return;
    delete m_swatches.takeAt(i);
}

void saved_color_store_c::paint(QPainter &painter, double alpha_factor) const
{
    for (const auto *swatch : m_swatches)
        swatch->paint(painter, alpha_factor);
}
