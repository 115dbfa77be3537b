#include "macros/overlays/delete_macro_overlay_fm.h"

#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/overlays/overlay_kit.h"

#include <QDataStream>
#include <QDebug>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

using namespace overlay_kit;

namespace {
constexpr u32 text_ok = 73;
constexpr u32 text_cancel = 3;
constexpr int button_gap = 12;
} // namespace

delete_macro_overlay_fm_c::delete_macro_overlay_fm_c(delete_macro_overlay_owner_i *owner, QWidget *parent)
    : overlay_form_c(owner, parent)
{
    build();
    install_fade(m_stack->content());
    for (int i = 0; i < 3; ++i) {
        add_text_item(m_titles[i], QStringLiteral("KELVANE"), 24, 0.02);
        add_text_item(m_descriptions[i], QStringLiteral("KELVANE Light"), 14, 0.02);
    }
    add_text_item(m_ok, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_cancel, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
}

delete_macro_overlay_fm_c::~delete_macro_overlay_fm_c()
{
    unsubscribe_messages(this);
    m_stack->turning()->stop();
}

void *delete_macro_overlay_fm_c::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

void delete_macro_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("delete_macro_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(800, 619);
    QWidget *start = make_panel(nullptr, QStringLiteral("tab_start"));
    m_stack.emplace(this, QSize(340, 442), start, progress_pages_c::texts{});
    m_warning = make_picture(start, QStringLiteral("wg_warning"),
                             QStringLiteral("://resource/graphic/icons/warning-l.png"), 48, 48);
    m_titles[0] = make_label(start, QStringLiteral("lb_start_title"), title_style, Qt::AlignCenter, QString());
    m_descriptions[0] =
        make_label(start, QStringLiteral("lb_start_description"), description_style, Qt::AlignCenter, QString());
    int i = 1;
    for (const progress_page *page : {&m_stack->processing(), &m_stack->final_page()}) {
        m_titles[i] = page->title;
        m_descriptions[i++] = page->description;
    }
    m_cancel = make_button(start, QStringLiteral("btn_cancel"),
                           QStringLiteral(":/icons/resource/graphic/icons/cross_small.png"), zorvik_button_c::LEFT,
                           cancel_pink_pressed, cancel_pink, QStringLiteral("Cancel"));
    m_ok = make_button(start, QStringLiteral("btn_ok"), QStringLiteral(":/icons/resource/graphic/icons/checkmark.png"),
                       zorvik_button_c::RIGHT, confirm_green, confirm_green, QStringLiteral("OK"));
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_cancel);
    connect(escape, &QShortcut::activated, m_cancel, &QAbstractButton::click);
    connect(m_ok, &QPushButton::clicked, this, &delete_macro_overlay_fm_c::on_btn_ok_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &delete_macro_overlay_fm_c::on_btn_cancel_clicked);
    connect(m_stack->pages(), &QStackedWidget::currentChanged, this,
            &delete_macro_overlay_fm_c::on_tabWidget_currentChanged);
}

void delete_macro_overlay_fm_c::set_texts(const QList<QPair<QString, QString>> &texts)
{
    if (texts.size() < 3) {
        qDebug("Delete macro overaly warning, texts can't less than 3");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        m_titles[i]->setText(texts[i].first);
        m_descriptions[i]->setText(texts[i].second);
    }
}

void delete_macro_overlay_fm_c::show_for_group(const QString &group)
{
    m_group = group;
    show_for();
}

void delete_macro_overlay_fm_c::show_for_macros(const QList<QPair<QString, QString>> &macros)
{
    m_macros = macros;
    show_for();
}

void delete_macro_overlay_fm_c::show_for()
{
    enter_host();
    m_stack->pages()->setCurrentWidget(m_stack->start());
    place_widgets();
    fade_in();
}

QWidget *delete_macro_overlay_fm_c::current_page() const
{
    return m_stack->pages()->currentWidget();
}

void delete_macro_overlay_fm_c::on_btn_cancel_clicked()
{
    m_confirmed = false;
    fade_out();
}

void delete_macro_overlay_fm_c::on_btn_ok_clicked()
{
    if (is_fading_out() || current_page() != m_stack->start())
        return;
    m_confirmed = true;
    m_stack->pages()->setCurrentWidget(m_stack->processing().page);
}

QTimer *delete_macro_overlay_fm_c::single_shot(int ms, void (delete_macro_overlay_fm_c::*done)())
{
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    connect(timer, &QTimer::timeout, this, done);
    return timer;
}

void delete_macro_overlay_fm_c::on_tabWidget_currentChanged(int)
{
    if (current_page() == m_stack->processing().page) {
        m_stack->turning()->start();
        subscribe_messages(this, {MSG_MACRO_TARGET_ADDED, MSG_MACRO_TARGET_REMOVED, MSG_MODULE_UNLOADED});
        if (auto *owner = has_owner() ? owner_as<delete_macro_overlay_owner_i>() : nullptr) {
            if (!m_group.isEmpty())
                owner->delete_group(m_group);
            else
                for (const auto &[group, name] : std::exchange(m_macros, {}))
                    owner->delete_macro(group, name);
        }
        if (!m_done_timer)
            m_done_timer = single_shot(done_ms, &delete_macro_overlay_fm_c::show_final_page);
        m_done_timer->start();
    } else if (current_page() == m_stack->final_page().page) {
        m_stack->turning()->stop();
        if (!m_close_timer)
            m_close_timer = single_shot(close_ms, &delete_macro_overlay_fm_c::start_close);
        m_close_timer->start();
    }
}

void delete_macro_overlay_fm_c::show_final_page()
{
    m_stack->pages()->setCurrentWidget(m_stack->final_page().page);
}

void delete_macro_overlay_fm_c::start_close()
{
    fade_out();
}

void delete_macro_overlay_fm_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    // Once the final page shows, the wait is over.
    if (current_page() != m_stack->processing().page)
        return;
    const std::optional<qint16> read = byte_reader(payload).i16();
    if (!read)
        return;
    const qint16 type = *read;
    if (msg_id == MSG_MACRO_TARGET_ADDED) {
        if (!m_busy_types.contains(type))
            m_busy_types.append(type);
        if (m_done_timer)
            m_done_timer->stop();
    } else if (msg_id == MSG_MACRO_TARGET_REMOVED) {
        if (!m_busy_types.removeOne(type))
            return;
        if (m_busy_types.isEmpty())
            show_final_page();
    } else if (msg_id == MSG_MODULE_UNLOADED) {
        if (m_busy_types.removeOne(type) && m_busy_types.isEmpty())
            show_final_page();
    }
}

void delete_macro_overlay_fm_c::report_close()
{
    owner_as<delete_macro_overlay_owner_i>()->on_delete_overlay_closed(m_confirmed);
}

void delete_macro_overlay_fm_c::retranslate(u16)
{
    m_ok->setText(get_translated_text(text_ok));
    m_cancel->setText(get_translated_text(text_cancel));
}

void delete_macro_overlay_fm_c::relayout()
{
    m_ok->setFixedWidth(text_width(m_ok->text(), m_ok->font()) + icon_button_padding);
    m_cancel->setFixedWidth(text_width(m_cancel->text(), m_ok->font()) + icon_button_padding);
    place_widgets();
}

void delete_macro_overlay_fm_c::resizeEvent(QResizeEvent *event)
{
    overlay_form_c::resizeEvent(event);
    centre_content();
}

void delete_macro_overlay_fm_c::showEvent(QShowEvent *event)
{
    overlay_form_c::showEvent(event);
    centre_content();
}

void delete_macro_overlay_fm_c::centre_content()
{
    QWidget *content = m_stack->content();
    content->move((width() - content->width()) / 2, (height() - content->height()) / 2);
    place_widgets();
}

void delete_macro_overlay_fm_c::place_widgets()
{
    const int t = m_stack->content()->width();
    const int y0 = (m_stack->pages()->height() - 340) / 2;
    m_warning->move((t - m_warning->width()) / 2, y0);
    m_titles[0]->setGeometry(0, y0 + 88, t, 60);
    m_descriptions[0]->setGeometry(0, y0 + 168, t, 54);
    const int x = (t - m_ok->width() - m_cancel->width() - button_gap) / 2;
    m_cancel->move(x, y0 + 262);
    m_ok->move(x + m_cancel->width() + button_gap, y0 + 262);
    m_stack->place();
}
