// The stop-shortcut editor: while it has the focus the desktop's whole keyboard is captured, so
// that the keys pressed become the shortcut without acting anywhere.
#include "macros/page/macro_mgr_fm.h"
#include "platform/key_table.h"
#include "platform/keyboard.h"
#include "widgets/base/run_value_animation.h"

#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr int caret_ms = 500;
constexpr int colour_ms = 200;
const QColor full_white{255, 255, 255, 255};
const QColor dim_white{255, 255, 255, 64};
const QColor editor_ground{18, 21, 26, 255};
const QColor no_ground{18, 21, 26, 0};

QString usage_name(u8 usage)
{
    if (int number = platform::high_function_key_number(usage))
        return QStringLiteral("F%1").arg(number);
    const auto evdev = platform::evdev_of_usage(usage);
    return evdev ? QString::fromStdString(platform::key_name(evdev)) : QString();
}

QVariantAnimation *colour_animation(QObject *parent, QColor &target, QWidget *repainted)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(colour_ms);
    animation->setEasingCurve(QEasingCurve::Linear);
    QObject::connect(animation, &QVariantAnimation::valueChanged, parent, [&target, repainted](const QVariant &value) {
        target = value.value<QColor>();
        if (repainted->isVisible())
            repainted->update();
    });
    return animation;
}

} // namespace

QString macro_mgr_fm_c::shortcut_text(const QList<u8> &usages) const
{
    QStringList names;
    for (u8 usage : usages)
        names.append(usage_name(usage));
    return names.join(QStringLiteral(" + "));
}

void macro_mgr_fm_c::on_shortcut_editor_event(QEvent *event)
{
    if (!m_background_animation) {
        m_background_animation = colour_animation(this, m_editor_background, wg_shortcut_editor);
        m_text_animation = colour_animation(this, m_editor_text, wg_shortcut_editor);
        m_caret_timer = new QTimer(this);
        m_caret_timer->setInterval(caret_ms);
        connect(m_caret_timer, &QTimer::timeout, this, [this] {
            m_caret_visible = !m_caret_visible;
            if (wg_shortcut_editor->isVisible())
                wg_shortcut_editor->update();
        });
    }
    switch (event->type()) {
    case QEvent::Paint:
        paint_shortcut_editor();
        break;
    case QEvent::FocusIn:
        m_has_focus = true;
        run_value_animation(m_text_animation, m_editor_text, dim_white);
        m_caret_timer->start();
        install_capture_hook();
        break;
    case QEvent::FocusOut:
        m_has_focus = false;
        run_value_animation(m_text_animation, m_editor_text, full_white);
        m_caret_timer->stop();
        remove_capture_hook();
        // An abandoned capture leaves nothing for the next one.
        m_shortcut_capture.reset();
        wg_shortcut_editor->update();
        break;
    case QEvent::EnabledChange: {
        const bool enabled = wg_shortcut_editor->isEnabled();
        run_value_animation(m_background_animation, m_editor_background, enabled ? editor_ground : no_ground);
        run_value_animation(m_text_animation, m_editor_text, enabled ? full_white : dim_white);
        break;
    }
    default:
        break;
    }
}

void macro_mgr_fm_c::install_capture_hook()
{
    if (m_capture)
        return;
    QPointer<macro_mgr_fm_c> self(this);
    const quint64 generation = ++m_capture_generation;
    m_capture = platform::keyboard_capture_i::start([self, generation](const platform::key_event &key) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, key] {
                if (self && self->m_capture_generation == generation)
                    self->on_capture_key(key.evdev_code, key.pressed);
            },
            Qt::QueuedConnection);
    });
    // The editor shows its caret and captures nothing until it loses the focus.
    if (!m_capture)
        qDebug("Stop shortcut: the keyboard could not be captured");
}

void macro_mgr_fm_c::remove_capture_hook()
{
    if (m_capture)
        ++m_capture_generation;
    m_capture.reset();
}

void macro_mgr_fm_c::on_capture_key(u16 evdev_code, bool pressed)
{
    if (!m_capture)
        return;
    if (m_shortcut_capture.key(evdev_code, pressed)) {
        m_saved_shortcut = m_shortcut_capture.shortcut();
        wg_shortcut_editor->clearFocus();
    }
    wg_shortcut_editor->update();
}

void macro_mgr_fm_c::paint_shortcut_editor()
{
    QPainter painter(wg_shortcut_editor);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect r = wg_shortcut_editor->rect();
    const QRect t = r.adjusted(5, 5, -5, -5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_editor_background);
    painter.drawRoundedRect(r, 2.0, 3.0);
    painter.setFont(wg_shortcut_editor->font());
    const QList<u8> &captured = m_shortcut_capture.captured();
    if (captured.isEmpty()) {
        painter.setPen(m_editor_text);
        painter.drawText(t, Qt::AlignLeft | Qt::AlignVCenter, shortcut_text(m_saved_shortcut));
    }
    if (m_has_focus) {
        const QString text = shortcut_text(captured);
        painter.setPen(full_white);
        painter.drawText(t, Qt::AlignLeft | Qt::AlignVCenter, text);
        if (m_caret_visible) {
            const int x = t.left() + QFontMetrics(wg_shortcut_editor->font()).horizontalAdvance(text);
            painter.setPen(QPen(full_white, 1));
            painter.drawLine(x, t.top(), x, t.bottom());
        }
    }
}
