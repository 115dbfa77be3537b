#include "settings/migration/migration_overlay_base_fm.h"

#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/overlays/overlay_kit.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

using namespace overlay_kit;

namespace {

constexpr u32 text_cancel = 3;
constexpr u32 text_oops = 4;
constexpr u32 text_went_wrong = 5;
constexpr u32 text_try_again = 6;
constexpr u32 text_please_wait = 10;
constexpr u32 text_done = 14;
constexpr u32 text_transferring = 274;
constexpr u32 text_help_center = 276;
constexpr int button_gap = 12;
// The failure page's mark lies this far above the middle of the page; its buttons follow.
constexpr int result_height = 174;
constexpr int buttons_offset = 214;

enum shared_page { processing = 0, failed = 1, succeeded = 2 };

} // namespace

migration_reply read_migration_reply(const QByteArray &payload)
{
    migration_reply reply;
    byte_reader reader(payload);
    if (const auto ok = reader.raw(1))
        reply.ok = ok->at(0) != 0;
    if (const auto error = reader.i16())
        reply.error = *error;
    const std::optional<qint32> count = reader.i32();
    for (qint32 i = 0; count && i < *count; ++i) {
        const std::optional<qint16> type = reader.i16();
        if (!type)
            break;
        reply.types.append(*type);
    }
    return reply;
}

migration_overlay_base_fm_c::migration_overlay_base_fm_c(migration_overlay_owner_i *owner, QWidget *parent)
    : overlay_form_c(owner, parent)
{}

migration_overlay_base_fm_c::~migration_overlay_base_fm_c()
{
    unsubscribe_messages(this);
    if (m_stack)
        m_stack->turning()->stop();
}

void *migration_overlay_base_fm_c::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

void migration_overlay_base_fm_c::build_pages(QSize card, QWidget *start, const QString &finish_description)
{
    m_failed = make_panel(nullptr, QStringLiteral("tab_failed"));
    m_stack.emplace(this, card, start,
                    progress_pages_c::texts{QStringLiteral("TRANSFERING"),
                                            QStringLiteral("This may take a few moments. \nPlease wait."),
                                            QStringLiteral("DONE!"), finish_description},
                    QList<QWidget *>{m_failed});
    m_warning = make_picture(m_failed, QStringLiteral("wg_warning_2"),
                             QStringLiteral(":/resource/graphic/icons/warning-l.png"), 48, 48);
    m_titles[processing] = m_stack->processing().title;
    m_descriptions[processing] = m_stack->processing().description;
    m_titles[succeeded] = m_stack->final_page().title;
    m_descriptions[succeeded] = m_stack->final_page().description;
    m_titles[failed] =
        make_label(m_failed, QStringLiteral("lb_failed_title"), title_style, Qt::AlignCenter, QStringLiteral("OOPS!"));
    m_descriptions[failed] = make_label(
        m_failed, QStringLiteral("lb_failed_description"), description_style, Qt::AlignCenter,
        QStringLiteral("Something went wrong. Please try again or check this topic within the help center."));
    m_cancel_2 = make_cancel_button(m_failed, QStringLiteral("btn_cancel_2"), QStringLiteral("Cancel"));
    m_help = make_button(m_failed, QStringLiteral("btn_help"), QStringLiteral(":/resource/graphic/icons/help.png"),
                         zorvik_button_c::LEFT, confirm_green, confirm_green, QStringLiteral("Help Center"));
    m_try_again = make_confirm_button(m_failed, QStringLiteral("btn_try_again"), QStringLiteral("Try again"));
    m_try_again->setIcon(QIcon(QStringLiteral(":/resource/graphic/icons/reset.png")));

    connect(m_cancel_2, &QPushButton::clicked, this, &migration_overlay_base_fm_c::on_btn_cancel_2_clicked);
    connect(m_help, &QPushButton::clicked, this, &migration_overlay_base_fm_c::on_btn_help_clicked);
    connect(m_try_again, &QPushButton::clicked, this, &migration_overlay_base_fm_c::on_btn_try_again_clicked);
    // A stack of pages, not a tab widget: no key switches them.
    connect(pages(), &QStackedWidget::currentChanged, this, &migration_overlay_base_fm_c::on_tabWidget_currentChanged);
}

zorvik_button_c *migration_overlay_base_fm_c::make_cancel_button(QWidget *page, const QString &name,
                                                                 const QString &text)
{
    zorvik_button_c *button = make_button(page, name, QStringLiteral(":/icons/resource/graphic/icons/cross_small.png"),
                                          zorvik_button_c::LEFT, cancel_pink_pressed, cancel_pink, text);
    button->setShortcut(QKeySequence(Qt::Key_Escape));
    return button;
}

zorvik_button_c *migration_overlay_base_fm_c::make_confirm_button(QWidget *page, const QString &name,
                                                                  const QString &text)
{
    return make_button(page, name, QStringLiteral(":/icons/resource/graphic/icons/checkmark.png"),
                       zorvik_button_c::RIGHT, confirm_green, confirm_green, text);
}

void migration_overlay_base_fm_c::set_start_buttons(zorvik_button_c *cancel, zorvik_button_c *transfer)
{
    m_cancel = cancel;
    m_transfer = transfer;
    connect(m_cancel, &QPushButton::clicked, this, &migration_overlay_base_fm_c::on_btn_cancel_clicked);
    connect(m_transfer, &QPushButton::clicked, this, &migration_overlay_base_fm_c::on_btn_transfer_clicked);
}

void migration_overlay_base_fm_c::register_page_texts()
{
    for (int i = 0; i < 3; ++i) {
        add_text_item(m_titles[i], QStringLiteral("KELVANE"), 24, 0.02);
        add_text_item(m_descriptions[i], QStringLiteral("KELVANE Light"), 14, 0.02);
    }
    for (QWidget *button : {m_transfer, m_cancel, m_cancel_2, m_help, m_try_again})
        add_text_item(button, QStringLiteral("KELVANE Light"), 14, 0.05);
}

void migration_overlay_base_fm_c::retranslate_pages(u32 finish_description_text)
{
    m_titles[processing]->setText(get_translated_text(text_transferring).toUpper());
    m_descriptions[processing]->setText(get_translated_text(text_please_wait));
    m_titles[failed]->setText(get_translated_text(text_oops));
    m_descriptions[failed]->setText(get_translated_text(text_went_wrong));
    m_titles[succeeded]->setText(get_translated_text(text_done) + u'!');
    m_descriptions[succeeded]->setText(get_translated_text(finish_description_text));
    m_cancel_2->setText(get_translated_text(text_cancel));
    m_help->setText(to_title_case(get_translated_text(text_help_center)));
    m_try_again->setText(get_translated_text(text_try_again));
}

void migration_overlay_base_fm_c::relayout_pages(const QFont &font)
{
    for (zorvik_button_c *button : {m_transfer, m_cancel, m_cancel_2, m_help, m_try_again})
        button->setFixedWidth(text_width(button->text(), font) + icon_button_padding);
}

void migration_overlay_base_fm_c::place_pages(int processing_height, int processing_gap)
{
    const int w = pages()->width();
    const int f = (pages()->height() - result_height) / 2;
    m_stack->place(processing_height, processing_gap);
    progress_page{m_failed, m_warning, m_titles[failed], m_descriptions[failed]}.place(w, f);
    int x = (w - m_cancel_2->width() - m_help->width() - m_try_again->width() - 2 * button_gap) / 2;
    for (QWidget *button :
         {static_cast<QWidget *>(m_cancel_2), static_cast<QWidget *>(m_help), static_cast<QWidget *>(m_try_again)}) {
        button->move(x, f + buttons_offset);
        x += button->width() + button_gap;
    }
}

QWidget *migration_overlay_base_fm_c::current_page() const
{
    return pages()->currentWidget();
}

void migration_overlay_base_fm_c::show_processing()
{
    if (is_fading_out())
        return;
    pages()->setCurrentWidget(m_stack->processing().page);
}

void migration_overlay_base_fm_c::show_final()
{
    pages()->setCurrentWidget(m_stack->final_page().page);
}

void migration_overlay_base_fm_c::show_failure(u32 description_text)
{
    if (description_text)
        m_descriptions[failed]->setText(get_translated_text(description_text));
    pages()->setCurrentWidget(m_failed);
}

void migration_overlay_base_fm_c::on_tabWidget_currentChanged(int)
{
    QWidget *page = pages()->currentWidget();
    if (page == m_stack->processing().page) {
        m_stack->turning()->start();
        // Once: a second subscription would hand every answer over twice.
        if (!m_subscribed) {
            subscribe_messages(this, {MSG_MIGRATION_REPLY});
            m_subscribed = true;
        }
        send_request();
    } else if (page == m_stack->final_page().page && !is_fading_out()) {
        // The fade-out that runs closes the overlay already.
        if (!m_close_timer) {
            m_close_timer = new QTimer(this);
            m_close_timer->setSingleShot(true);
            m_close_timer->setInterval(close_ms);
            connect(m_close_timer, &QTimer::timeout, this, &migration_overlay_base_fm_c::close_after_success);
        }
        m_close_timer->start();
    }
}

void migration_overlay_base_fm_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    // An answer that comes while the overlay fades out is taken too: the devices have moved all the same.
    if (msg_id != MSG_MIGRATION_REPLY)
        return;
    const migration_reply reply = read_migration_reply(payload);
    if (!reply.ok && reply.error == 1)
        qDebug("Migration error code : 1, please check the type container.");
    take_reply(reply);
}

void migration_overlay_base_fm_c::on_btn_cancel_clicked()
{
    fade_out();
}

void migration_overlay_base_fm_c::on_btn_transfer_clicked()
{
    show_processing();
}

void migration_overlay_base_fm_c::on_btn_cancel_2_clicked()
{
    fade_out();
}

void migration_overlay_base_fm_c::on_btn_help_clicked()
{
    m_open_help_after_close = true;
    fade_out();
}

void migration_overlay_base_fm_c::on_btn_try_again_clicked()
{
    show_processing();
}

void migration_overlay_base_fm_c::close_now()
{
    if (m_close_timer)
        m_close_timer->stop();
    if (tell_owner())
        close_in_host();
}

void migration_overlay_base_fm_c::report_close()
{
    owner_as<migration_overlay_owner_i>()->on_overlay_closed(this);
}

void migration_overlay_base_fm_c::on_faded_out()
{
    // The owner may delete the form in its callback.
    const bool open_help = std::exchange(m_open_help_after_close, false);
    if (tell_owner())
        close_in_host();
    if (open_help)
        post_message(MSG_OPEN_HELP_PAGE);
}

QRect migration_overlay_base_fm_c::card_geometry() const
{
    const QSize card = content()->size();
    return {(width() - card.width()) / 2, (height() - card.height()) / 2, card.width(), card.height()};
}

void migration_overlay_base_fm_c::place_card()
{
    const QRect card = card_geometry();
    content()->setFixedSize(card.size());
    content()->move(card.topLeft());
    pages()->setGeometry(0, 0, card.width(), card.height());
    place_widgets();
}

void migration_overlay_base_fm_c::resizeEvent(QResizeEvent *event)
{
    overlay_form_c::resizeEvent(event);
    place_card();
}

void migration_overlay_base_fm_c::showEvent(QShowEvent *event)
{
    overlay_form_c::showEvent(event);
    place_card();
}
