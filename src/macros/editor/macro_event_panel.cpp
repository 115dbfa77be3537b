#include "macros/editor/macro_event_panel.h"

#include "macros/editor/recording_options.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTimer>
#include <map>
#include <tuple>

namespace {

constexpr int row_start = 72;
constexpr int first_row = 60;
constexpr int row_height = 80;
constexpr int tile = 40;
/// Room between chords, before a group's first key and after its last.
constexpr int group_gap = 24;
constexpr int stub = 35;
const QColor highlight_color(117, 56, 255, 255);
const QColor group_border(38, 47, 59, 255);

/// The outline of a rounded rectangle, one pixel wide, open on the sides given.
QPainterPath ring(const QRect &r, bool open_left, bool open_right)
{
    // Cutting the hole is the dear part of painting a tile or a group: the outlines of a size
    // are cut once, at the origin, and moved into place.
    static std::map<std::tuple<int, int, bool, bool>, QPainterPath> cut;
    const auto key = std::make_tuple(r.width(), r.height(), open_left, open_right);
    auto found = cut.find(key);
    if (found == cut.end()) {
        const QRectF at_origin(0, 0, r.width(), r.height());
        QPainterPath outer;
        outer.addRoundedRect(at_origin, 4, 4);
        QRectF inner = at_origin.adjusted(1, 1, -1, -1);
        if (open_left)
            inner.adjust(-2, 0, 0, 0);
        if (open_right)
            inner.adjust(0, 0, 2, 0);
        QPainterPath hole;
        hole.addRoundedRect(inner, 3, 3);
        found = cut.emplace(key, outer.subtracted(hole)).first;
    }
    return found->second.translated(r.topLeft());
}

/// A group's border, from its resting colour to the highlight as `level` goes from 0 to 1.
QColor group_border_color(double level)
{
    return QColor(int(group_border.red() + (highlight_color.red() - group_border.red()) * level),
                  int(group_border.green() + (highlight_color.green() - group_border.green()) * level),
                  int(group_border.blue() + (highlight_color.blue() - group_border.blue()) * level));
}

/// One row's piece of a group outline: a dark rounded ground and its border, open towards the
/// group's other rows.
void paint_group_segment(QPainter &painter, const QRect &r, bool open_left, bool open_right, double level)
{
    // The gradient costs for each of its pixels: a ground of a size is drawn once for the
    // screen's scale and copied into place.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QString key = QStringLiteral("macro_group_ground_%1_%2_%3").arg(r.width()).arg(r.height()).arg(ratio);
    QPixmap ground;
    if (!QPixmapCache::find(key, &ground)) {
        ground = QPixmap((QSizeF(r.size()) * ratio).toSize());
        ground.setDevicePixelRatio(ratio);
        ground.fill(Qt::transparent);
        const QRect at_origin(QPoint(0, 0), r.size());
        QRadialGradient fill(QPointF(at_origin.center().x(), at_origin.bottom()), r.width(),
                             QPointF(at_origin.center().x(), at_origin.top()));
        fill.setColorAt(0.4, QColor(21, 26, 33, 255));
        fill.setColorAt(1.0, QColor(18, 21, 26, 255));
        QPainter on(&ground);
        on.setRenderHints(painter.renderHints());
        on.setPen(Qt::NoPen);
        on.setBrush(fill);
        on.drawRoundedRect(at_origin, 4, 4);
        on.end();
        QPixmapCache::insert(key, ground);
    }
    painter.drawPixmap(r.topLeft(), ground);
    painter.fillPath(ring(r, open_left, open_right), group_border_color(level));
}

/// The plus circle under a delay, faded in to `level`.
void paint_plus(QPainter &painter, const QRectF &plus_rect, double level)
{
    const double a = level;
    const double r = (17.0 + 2.0 * level) * 0.5;
    const QPointF c = plus_rect.center();
    QColor plus = highlight_color;
    plus.setAlphaF(a);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(21, 26, 33, int(a * 191.25)));
    painter.drawEllipse(c, r, r);
    painter.setPen(QPen(plus, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, r, r);
    painter.setPen(QPen(QColor(255, 255, 255, int(a * 255)), 1.0));
    painter.drawLine(QPointF(c.x(), c.y() - 3.5), QPointF(c.x(), c.y() + 3.5));
    painter.drawLine(QPointF(c.x() - 3.5, c.y()), QPointF(c.x() + 3.5, c.y()));
}

/// The small triangle on a key tile: under it pointing down for a press, over it pointing up for a release.
void paint_direction_mark(QPainter &painter, const QRect &k, bool press)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 153));
    const int x0 = k.x() + k.width() / 2 - 4;
    if (press) {
        const int y = k.y() + k.height() - 1;
        painter.drawPolygon(QPolygon({QPoint(x0, y), QPoint(x0 + 8, y), QPoint(x0 + 4, y + 4)}));
    } else {
        const int y = k.y() + 1;
        painter.drawPolygon(QPolygon({QPoint(x0, y), QPoint(x0 + 8, y), QPoint(x0 + 4, y - 4)}));
    }
}

}

macro_event_panel_c::macro_event_panel_c(macro_event_list_c &events, macro_recording_options_i &options,
                                         QWidget *parent)
    : QWidget(parent), m_events(events), m_options(options), m_fade(new QTimer(this)), m_spin_box(new QSpinBox(this))
{
    m_fade->setInterval(16);
    connect(m_fade, &QTimer::timeout, this, &macro_event_panel_c::fade_step);
    setObjectName("wg_content");
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    m_spin_box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spin_box->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_spin_box->setRange(1, 65536);
    m_spin_box->setStyleSheet("QSpinBox {border-style:none; background-color:transparent;"
                              "            color: rgba(255, 255, 255, 64);    }");
    m_spin_box->hide();
    m_spin_box->installEventFilter(this);
    setMinimumHeight(120);
}

macro_event_panel_c::~macro_event_panel_c()
{
    qDeleteAll(m_pictures);
}

void macro_event_panel_c::set_fonts(const QFont &key_font, const QFont &delay_font)
{
    m_key_font = key_font;
    m_delay_font = delay_font;
    m_spin_box->setFont(delay_font);
}

int macro_event_panel_c::delay_text_width(u32 value) const
{
    return std::max(25, QFontMetrics(m_delay_font).horizontalAdvance(QString::number(value)));
}

void macro_event_panel_c::layout_events()
{
    m_items.clear();
    layout_from(0);
}

void macro_event_panel_c::layout_from(int first)
{
    if (m_editing >= 0)
        commit_delay();
    // The event before the first changes too: it may have been the last, whose delay was hidden.
    first = std::clamp(first - 1, 0, int(m_items.size()));
    m_items.resize(std::min<qsizetype>(m_items.size(), m_events.size()));
    m_items.resize(m_events.size());
    const int limit = width() - 200;
    const bool delays = m_options.is_record_delays();
    const bool fixed = m_options.is_fixed_delays();
    int x = first > 0 ? m_items[first - 1].next_x : row_start;
    int y = first > 0 ? m_items[first - 1].y : first_row;
    int depth = first > 0 ? m_items[first - 1].depth : 0;
    const int count = m_events.size();
    m_changed = QRect();
    for (int i = first; i < count; ++i) {
        const macro_event &e = m_events.at(i);
        item &it = m_items[i];
        const item before = it;
        const bool press = e.kind == MACRO_ENTRY_PRESS;
        const int new_depth = press ? depth + 1 : std::max(0, depth - 1);
        const bool last = i == count - 1;
        const int key_gap = press && new_depth == 1 && i > 0 ? group_gap : 0;
        const int delay_gap = !press && new_depth == 0 && !last ? group_gap : 0;
        const int key_x = x == row_start ? row_start : x + key_gap;
        // The key's own row: a delay that wrapped leaves the key where it was.
        it.key = QRect(key_x, y, tile, tile);
        int next = key_x + 52;
        it.delay = QRect();
        it.plus = QRectF();
        if (!last && delays) {
            const u32 shown = fixed ? u32(std::max(0, m_options.fixed_delay())) : e.delay;
            const int tw = delay_text_width(shown);
            int delay_x = key_x + 44 + delay_gap;
            if (delay_x - 60 > limit) {
                delay_x = row_start;
                y += row_height;
            }
            it.delay = QRect(delay_x, y, tw, tile);
            it.plus = QRectF(it.delay.left() + (tw - 17) * 0.5, it.delay.bottom() + 12 - 8.5, 17, 17);
            next = delay_x + tw + 4;
        }
        if (next - 60 > limit) {
            next = row_start;
            y += row_height;
        }
        x = next;
        depth = new_depth;
        it.next_x = x;
        it.y = y;
        it.depth = depth;
        it.shown = e;
        // Only what moved, appeared, went or now shows another event is painted again: where it
        // was and where it is.
        const bool same = before.shown.code == e.code && before.shown.kind == e.kind && before.shown.delay == e.delay &&
                          before.shown.name == e.name;
        if (!same || it.key != before.key)
            touch({before.key.adjusted(0, -8, 0, 8), it.key.adjusted(0, -8, 0, 8)});
        if (!same || it.delay != before.delay || it.plus != before.plus)
            touch({before.delay, before.plus.toAlignedRect(), it.delay, it.plus.toAlignedRect()});
    }
    const int height = count ? y + 60 : 120;
    if (minimumHeight() != height)
        setMinimumHeight(height);
    update_group_rects(first);
}

void macro_event_panel_c::touch(std::initializer_list<QRect> areas)
{
    // An item that was not there has no place: it adds nothing.
    for (const QRect &r : areas) {
        if (!r.isEmpty())
            m_changed |= r;
    }
}

void macro_event_panel_c::update_group_rects(int first)
{
    // Groups that end before the first placed event keep their outlines.
    const QList<macro_event_group> &groups = m_events.groups();
    const int kept = std::min<int>(
        m_segments.size(), int(std::lower_bound(groups.begin(), groups.end(), first,
                                                [](const macro_event_group &g, int i) { return g.last() < i; }) -
                               groups.begin()));
    // Outlines that changed are painted again, where they were and where they are; those of groups
    // that went are cleared.
    for (int index = groups.size(); index < m_segments.size(); ++index) {
        for (const QRect &s : m_segments[index])
            touch({s});
    }
    m_segments.resize(std::max<int>(kept, std::min<int>(m_segments.size(), groups.size())));
    for (int index = kept; index < groups.size(); ++index) {
        const macro_event_group &g = groups[index];
        QList<QRect> segments;
        for (int i = g.first; i <= g.last(); ++i) {
            QRect r = m_items[i].key;
            const bool continues = i < g.last() && m_items[i + 1].key.top() != r.top();
            auto row =
                std::find_if(segments.begin(), segments.end(), [&](const QRect &s) { return s.top() == r.top(); });
            if (row != segments.end()) {
                if (continues)
                    r.setRight(r.right() + stub);
                *row = row->united(r);
            } else {
                if (i > g.first)
                    r.setLeft(r.left() - stub);
                else if (continues)
                    r.setRight(r.right() + stub);
                segments.append(r);
            }
        }
        for (QRect &s : segments)
            s.adjust(-12, -12, 12, 12);
        if (index < m_segments.size()) {
            if (m_segments[index] != segments) {
                for (const QRect &s : m_segments[index])
                    touch({s});
                for (const QRect &s : segments)
                    touch({s});
            }
            m_segments[index] = segments;
        } else {
            for (const QRect &s : segments)
                touch({s});
            m_segments.append(segments);
        }
    }
}

QList<QRect> macro_event_panel_c::group_segments(int g) const
{
    return g >= 0 && g < m_segments.size() ? m_segments[g] : QList<QRect>();
}

QSvgRenderer *macro_event_panel_c::picture(u8 code)
{
    auto found = m_pictures.find(code);
    if (found != m_pictures.end())
        return *found;
    QSvgRenderer *renderer = nullptr;
    const QString path = m_key_prints.value(code);
    if (!path.isEmpty() && QFile::exists(path)) {
        renderer = new QSvgRenderer(path);
        if (!renderer->isValid()) {
            delete renderer;
            renderer = nullptr;
        }
    }
    m_pictures.insert(code, renderer);
    return renderer;
}

void macro_event_panel_c::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::VerticalSubpixelPositioning);
    const QRegion &region = event->region();
    const QRect dirty = region.boundingRect();
    painter.setPen(Qt::NoPen);
    paint_groups(painter, region);
    const int count = std::min<int>(m_items.size(), m_events.size());
    // Rows run down the panel: only those near the dirty area are looked at. A delay may stand on
    // the row after its key's.
    const auto from = std::lower_bound(m_items.begin(), m_items.begin() + count, dirty.top(),
                                       [](const item &it, int top) { return it.key.top() + 2 * row_height < top; });
    for (int i = int(from - m_items.begin()); i < count; ++i) {
        const item &it = m_items[i];
        const QRect k = it.key;
        if (k.top() - row_height > dirty.bottom())
            break;
        // A tile and its delay are painted where they meet what is painted again.
        if (region.intersects(k.adjusted(0, -8, 0, 8)))
            paint_event(painter, i);
        if (!it.delay.isEmpty() && (region.intersects(it.delay) || region.intersects(it.plus.toAlignedRect())))
            paint_delay(painter, i);
    }
}

void macro_event_panel_c::paint_groups(QPainter &painter, const QRegion &region)
{
    const QRect dirty = region.boundingRect();
    const auto first_group =
        std::lower_bound(m_segments.begin(), m_segments.end(), dirty.top(),
                         [](const QList<QRect> &segments, int top) { return segments.back().bottom() < top; });
    for (int g = int(first_group - m_segments.begin()); g < m_segments.size(); ++g) {
        const QList<QRect> &segments = m_segments[g];
        if (segments.front().top() > dirty.bottom())
            break;
        const int n = int(segments.size());
        const double level = g < m_group_levels.size() ? m_group_levels[g] : 0.0;
        for (int s = 0; s < n; ++s) {
            if (region.intersects(segments[s]))
                paint_group_segment(painter, segments[s], n >= 2 && s > 0, n >= 2 && s < n - 1, level);
        }
    }
}

void macro_event_panel_c::paint_event(QPainter &painter, int i)
{
    const item &it = m_items[i];
    const QRect k = it.key;
    const macro_event &e = m_events.at(i);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 18));
    painter.drawRoundedRect(k, 4, 4);
    if (it.key_level > 0) {
        QColor ring_color = highlight_color;
        ring_color.setAlphaF(it.key_level);
        painter.fillPath(ring(k, false, false), ring_color);
    }
    if (QSvgRenderer *svg = picture(e.code)) {
        svg->render(&painter, QRectF(k.x() + (k.width() - 24) / 2, k.y() + (k.height() - 24) / 2, 24, 24));
    } else {
        painter.setPen(Qt::white);
        painter.setFont(m_key_font);
        painter.drawText(k, Qt::AlignCenter, e.name);
    }
    paint_direction_mark(painter, k, e.kind == MACRO_ENTRY_PRESS);
}

void macro_event_panel_c::paint_delay(QPainter &painter, int i)
{
    const item &it = m_items[i];
    const QRect d = it.delay;
    if (i != m_editing) {
        painter.setFont(m_delay_font);
        painter.setPen(Qt::white);
        // A fixed delay only sizes the item; each event shows its own.
        painter.drawText(QRect(d.x(), d.y(), d.width(), d.height() / 2), Qt::AlignHCenter | Qt::AlignBottom,
                         QString::number(m_events.at(i).delay));
    }
    painter.setPen(QColor(255, 255, 255, 153));
    painter.setFont(m_delay_font);
    painter.drawText(QRect(d.x(), d.y() + d.height() / 2, d.width(), d.height() / 2), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("ms"));
    if (m_edit_mode)
        paint_plus(painter, it.plus, it.plus_level);
}

void macro_event_panel_c::highlight(QPoint p)
{
    int lit_group = -1;
    for (int g = 0; g < m_segments.size() && lit_group < 0; ++g) {
        for (const QRect &s : m_segments[g]) {
            if (s.contains(p))
                lit_group = g;
        }
    }
    QList<bool> lit(m_items.size(), false);
    for (const macro_event_group &g : m_events.groups()) {
        for (int i = g.first; i <= g.last(); ++i) {
            if (m_items[i].key.contains(p)) {
                lit[i] = true;
                const int other = m_events.partner_within(i, g);
                if (other >= 0)
                    lit[other] = true;
                break;
            }
        }
    }
    bool changed = lit_group != m_lit_group;
    m_lit_group = lit_group;
    for (int i = 0; i < m_items.size(); ++i) {
        const bool plus = m_edit_mode && m_items[i].delay.united(m_items[i].plus.toAlignedRect()).contains(p) &&
                          !m_items[i].delay.isEmpty();
        if (m_items[i].key_lit != lit[i] || m_items[i].plus_lit != plus) {
            m_items[i].key_lit = lit[i];
            m_items[i].plus_lit = plus;
            changed = true;
        }
    }
    if (changed && !m_fade->isActive()) {
        m_fade_clock.start();
        m_fade->start();
    }
}

void macro_event_panel_c::fade_step()
{
    const double step = std::max<qint64>(1, m_fade_clock.restart()) / 200.0;
    auto towards = [step](double level, bool lit) {
        return lit ? std::min(1.0, level + step) : std::max(0.0, level - step);
    };
    m_group_levels.resize(m_segments.size());
    bool moving = false;
    for (int g = 0; g < m_group_levels.size(); ++g) {
        const double next = towards(m_group_levels[g], g == m_lit_group);
        moving |= next != m_group_levels[g];
        m_group_levels[g] = next;
    }
    for (item &it : m_items) {
        const double key = towards(it.key_level, it.key_lit);
        const double plus = towards(it.plus_level, it.plus_lit);
        moving |= key != it.key_level || plus != it.plus_level;
        it.key_level = key;
        it.plus_level = plus;
    }
    update();
    if (!moving)
        m_fade->stop();
}

void macro_event_panel_c::mouseMoveEvent(QMouseEvent *event)
{
    highlight(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void macro_event_panel_c::leaveEvent(QEvent *event)
{
    highlight(QPoint(-1000, -1000));
    QWidget::leaveEvent(event);
}

void macro_event_panel_c::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    const bool right = event->button() == Qt::RightButton;
    for (int i = 0; i < m_items.size(); ++i) {
        const item &it = m_items[i];
        if (right && it.key.contains(p)) {
            if (m_edit_mode)
                Q_EMIT edit_menu_asked(i, global);
            return;
        }
        if (!it.delay.isEmpty() && it.plus.contains(p)) {
            if (m_edit_mode)
                Q_EMIT insert_menu_asked(i, global);
            return;
        }
        if (event->button() == Qt::LeftButton && it.delay.contains(p) && m_editing < 0) {
            open_delay_editor(i);
            return;
        }
    }
    if (right && m_edit_mode) {
        for (int g = 0; g < m_segments.size(); ++g) {
            for (const QRect &s : m_segments[g]) {
                if (s.contains(p)) {
                    Q_EMIT group_menu_asked(g, global);
                    return;
                }
            }
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void macro_event_panel_c::open_delay_editor(int i)
{
    m_editing = i;
    const QRect d = m_items[i].delay;
    m_spin_box->setGeometry(d.x(), d.y() + 1, d.width(), d.height() / 2);
    m_spin_box->setValue(int(std::max<u32>(1, m_events.at(i).delay)));
    m_spin_box->show();
    m_spin_box->setFocus();
    m_spin_box->selectAll();
    update(d);
}

void macro_event_panel_c::commit_delay()
{
    const int i = m_editing;
    if (i < 0)
        return;
    m_editing = -1;
    m_spin_box->hide();
    if (i < m_events.size())
        Q_EMIT delay_edited(i, u32(m_spin_box->value()));
    update();
}

bool macro_event_panel_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_spin_box) {
        if (event->type() == QEvent::FocusOut) {
            commit_delay();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                commit_delay();
        }
    }
    return QWidget::eventFilter(watched, event);
}
