#include "widgets/overlays/remap_overlay_fm.h"

#include "keys/key_prints.h"
#include "platform/key_table.h"
#include "platform/keyboard.h"
#include "shared/kernel_access.h"
#include "shared/language_index.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/overlays/overlay_kit.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSvgWidget>
#include <QVBoxLayout>

using namespace overlay_kit;

namespace {
constexpr u32 text_cancel = 3;
constexpr u32 text_assign = 847;
constexpr u32 text_pass_any_key = 848;
constexpr int button_gap = 48;
constexpr int cap_width = 100;
constexpr int cap_height = 90;
constexpr int picture_size = 70;

QString name_of_usage(quint8 usage)
{
    if (int number = platform::high_function_key_number(usage))
        return QStringLiteral("F%1").arg(number);
    const auto evdev = platform::evdev_of_usage(usage);
    return evdev ? QString::fromStdString(platform::key_name(evdev)) : QString();
}
}

remap_overlay_fm_c::remap_overlay_fm_c(remap_overlay_owner_i *owner, quint32 event_index, QWidget *parent)
    : overlay_form_c(owner, parent), m_event_index(event_index)
{
    build();
    m_key_cap->installEventFilter(this);
    m_key_prints = key_print_map(system_ui_language_index());
    add_text_item(m_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_cancel, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_assign_button, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
    install_fade(m_content);
}

remap_overlay_fm_c::~remap_overlay_fm_c()
{
    stop_capture();
}

void remap_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("remap_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(902, 523);
    m_content = make_panel(this, QStringLiteral("wg_content"));
    m_content->setFixedSize(340, 442);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_content, 0, 0, Qt::AlignCenter);

    m_title = make_label(m_content, QStringLiteral("lb_title"), QStringLiteral("color: rgb(255, 255, 255);"),
                         Qt::AlignCenter, QStringLiteral("PASS ANY KEY"));
    m_key_cap = new QWidget(m_content);
    m_key_cap->setObjectName(QStringLiteral("wg_function_name"));
    m_key_cap->setMinimumHeight(120);
    // Drawn from the drawing at the screen's own resolution.
    m_key_picture = new QSvgWidget(m_key_cap);
    m_key_picture->setObjectName(QStringLiteral("key_picture"));
    m_key_picture->move(0, 0);
    m_key_picture->hide();
    auto *check_box_row = new QWidget(m_content);
    check_box_row->setObjectName(QStringLiteral("wg_checkbox"));
    auto *buttons = new QWidget(m_content);
    buttons->setObjectName(QStringLiteral("wg_btns"));
    buttons->setMinimumHeight(100);
    m_cancel =
        make_button(buttons, QStringLiteral("btn_cancel"), QStringLiteral(":/resource/graphic/icons/crossmark_red.png"),
                    zorvik_button_c::LEFT, cancel_pink_pressed, cancel_pink, QStringLiteral("Cancel"));
    m_cancel->setGeometry(20, 30, 115, 40);
    m_assign_button = make_button(buttons, QStringLiteral("btn_assign"),
                                  QStringLiteral(":/resource/graphic/icons/checkmark_green.png"),
                                  zorvik_button_c::RIGHT, confirm_green, confirm_green, QStringLiteral("Assign"));
    m_assign_button->setGeometry(200, 30, 115, 40);
    m_assign_button->setEnabled(false);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_title);
    column->addWidget(m_key_cap);
    column->addWidget(check_box_row);
    column->addWidget(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &remap_overlay_fm_c::on_btn_cancel_clicked);
    connect(m_assign_button, &QPushButton::clicked, this, &remap_overlay_fm_c::on_btn_assign_clicked);
}

void remap_overlay_fm_c::set_key(quint8 usage)
{
    show_key(usage, name_of_usage(usage));
}

void remap_overlay_fm_c::show_key(quint8 usage, const QString &name)
{
    m_usage = usage;
    m_key_name = name;
    update_key_picture();
    m_key_cap->update();
    m_assign_button->setEnabled(m_usage != 0);
}

void remap_overlay_fm_c::show_overlay()
{
    m_assign = false;
    enter_host();
    show();
    m_assign_button->setEnabled(m_usage != 0);
    fade_in();
}

void remap_overlay_fm_c::close_overlay()
{
    m_capture_wanted = false;
    stop_capture();
    if (tell_owner())
        close_in_host();
}

void remap_overlay_fm_c::on_key_captured(quint16 evdev_code)
{
    const quint8 usage = platform::usage_of_evdev(evdev_code);
    if (usage == 0)
        return;
    // F13 to F24 are named from the usage: layouts rarely name them.
    const int number = platform::high_function_key_number(usage);
    show_key(usage,
             number ? QStringLiteral("F%1").arg(number) : QString::fromStdString(platform::key_name(evdev_code)));
}

void remap_overlay_fm_c::retranslate(u16)
{
    m_title->setText(get_translated_text(text_pass_any_key));
    m_assign_button->setText(get_translated_text(text_assign));
    m_cancel->setText(get_translated_text(text_cancel));
}

void remap_overlay_fm_c::relayout()
{
    const int cancel = text_width(m_cancel->text(), m_cancel->font()) + icon_button_padding;
    const int assign = text_width(m_assign_button->text(), m_cancel->font()) + icon_button_padding;
    m_cancel->setFixedWidth(cancel);
    m_assign_button->setFixedWidth(assign);
    if (m_content->width() < cancel + assign + button_gap)
        m_content->setMinimumWidth(cancel + assign + button_gap);
    // Wider texts after a language change move the buttons apart again.
    place_buttons();
}

void remap_overlay_fm_c::place_buttons()
{
    const int x = (m_content->width() - button_gap - m_cancel->width() - m_assign_button->width()) / 2;
    m_cancel->move(x, m_cancel->y());
    m_assign_button->move(x + m_cancel->width() + button_gap, m_assign_button->y());
}

void remap_overlay_fm_c::showEvent(QShowEvent *event)
{
    update_key_picture();
    place_buttons();
    QWidget::showEvent(event);
}

bool remap_overlay_fm_c::event(QEvent *event)
{
    const bool handled = overlay_form_c::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
        update_capture();
        break;
    default:
        break;
    }
    return handled;
}

void remap_overlay_fm_c::on_faded_in()
{
    m_capture_wanted = host(false) != nullptr;
    update_capture();
}

void remap_overlay_fm_c::on_faded_out()
{
    auto *owner = owner_as<remap_overlay_owner_i>();
    QPointer<remap_overlay_fm_c> alive(this);
    if (m_assign && has_owner())
        owner->on_remap_overlay_assign(m_event_index, m_usage);
    if (!alive)
        return;
    m_capture_wanted = false;
    stop_capture();
    if (tell_owner())
        close_in_host();
}

void remap_overlay_fm_c::report_close()
{
    owner_as<remap_overlay_owner_i>()->on_remap_overlay_close();
}

void remap_overlay_fm_c::on_btn_assign_clicked()
{
    m_assign = true;
    fade_out();
}

void remap_overlay_fm_c::on_btn_cancel_clicked()
{
    m_assign = false;
    fade_out();
}

void remap_overlay_fm_c::update_capture()
{
    const bool wanted = m_capture_wanted && isVisible() && window()->isActiveWindow();
    if (!wanted) {
        stop_capture();
        return;
    }
    if (m_capture)
        return;
    QPointer<remap_overlay_fm_c> self(this);
    m_capture = platform::keyboard_capture_i::start([self](const platform::key_event &key) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, code = key.evdev_code] {
                if (self)
                    self->on_key_captured(code);
            },
            Qt::QueuedConnection);
    });
    // The overlay still shows the key it was given, and Assign and Cancel work as usual.
    if (!m_capture)
        qDebug("Hook failed");
}

void remap_overlay_fm_c::stop_capture()
{
    m_capture.reset();
}

void remap_overlay_fm_c::update_key_picture()
{
    const QString path = m_key_prints.value(m_usage);
    m_picture_shown = !path.isEmpty();
    if (!m_picture_shown) {
        m_key_picture->hide();
        return;
    }
    m_key_picture->load(path);
    const int x0 = (m_key_cap->width() - cap_width) / 2;
    m_key_picture->setGeometry(x0 + 15, 10, picture_size, picture_size);
    m_key_picture->show();
}

bool remap_overlay_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_key_cap && event->type() == QEvent::Paint)
        paint_key_cap();
    if (watched == m_key_cap && event->type() == QEvent::Resize)
        update_key_picture();
    return QWidget::eventFilter(watched, event);
}

void remap_overlay_fm_c::paint_key_cap()
{
    QPainter painter(m_key_cap);
    painter.setRenderHint(QPainter::Antialiasing);
    const int x0 = (m_key_cap->width() - cap_width) / 2;
    const QRectF outer(x0, 0, cap_width, cap_height);
    const QRectF text_rect(x0 + 10, 25, 80, 35);
    const QRectF inner(x0 + 1, 1, 98, 86);
    QLinearGradient ramp(0, 0, 0, cap_height);
    ramp.setColorAt(0.0, QColor(70, 93, 254, 10));
    ramp.setColorAt(0.5, QColor(70, 93, 254, 128));
    ramp.setColorAt(1.0, QColor(70, 93, 254, 255));
    QPainterPath outer_path;
    outer_path.addRoundedRect(outer, 4, 4);
    QPainterPath inner_path;
    inner_path.addRoundedRect(inner, 3, 3);
    painter.fillPath(outer_path, QColor(18, 21, 26));
    painter.fillPath(outer_path.subtracted(inner_path), ramp);
    if (!m_picture_shown) {
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(text_rect, Qt::AlignCenter | Qt::TextWordWrap, m_key_name);
    }
}
