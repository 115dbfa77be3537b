#include "server/eula/eula_overlay_fm.h"
#include "server/common/link_check.h"
#include "server/eula/eula_text.h"
#include "shared/kernel_access.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_solid_button.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace overlay_kit;

namespace {

// clang-format off
constexpr u32 text_cancel           = 3;
constexpr u32 text_go_back          = 74;
constexpr u32 text_are_you_sure     = 278;
constexpr u32 text_close            = 908;
constexpr u32 text_title            = 1257;
constexpr u32 text_last_updated     = 1258;
constexpr u32 text_accept           = 1259;
constexpr u32 text_agree            = 1260;
constexpr u32 text_decline_warning  = 1261;
// clang-format on

constexpr QSize container_size{650, 546};
constexpr int top_bar_height = 146;
constexpr int bottom_height = 68;
constexpr int bottom_margin = 24;
constexpr int bottom_buttons_top = 12;
constexpr int button_gap = 12;
constexpr double description_share = 0.2833333333333333;
const QString text_style = QStringLiteral("color: rgba(255, 255, 255, 204);");
const QString faint_style = QStringLiteral("color: rgba(255, 255, 255, 153);");
const QString scroll_style = QStringLiteral(
    "QScrollArea { background: transparent; border: none; }"
    "QScrollBar:vertical { width: 20px; margin: 0px 7px; background: rgb(32, 39, 49); border-radius: 3px; }"
    "QScrollBar::handle:vertical { background: rgb(77, 80, 83); border-radius: 3px; min-height: 20px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");

// The border's violet-to-pink ramp, one stop each sixteenth.
constexpr QRgb border_ramp[] = {
    qRgb(117, 56, 255), qRgb(118, 56, 254), qRgb(121, 56, 251), qRgb(126, 57, 247),
    qRgb(133, 57, 241), qRgb(141, 58, 235), qRgb(150, 58, 227), qRgb(161, 59, 218),
    qRgb(171, 60, 209), qRgb(183, 61, 199), qRgb(195, 62, 189), qRgb(206, 62, 179),
    qRgb(218, 63, 170), qRgb(229, 64, 160), qRgb(240, 65, 151), qRgb(250, 66, 143),
};

QLabel *wrapped_label(QWidget *parent, const QString &name, const QString &style, Qt::Alignment alignment,
                      const QString &text)
{
    QLabel *label = make_label(parent, name, style, alignment, text);
    label->setWordWrap(true);
    return label;
}

} // namespace

eula_overlay_fm_c::eula_overlay_fm_c(QWidget *parent) : overlay_form_c(nullptr, parent)
{
    build();
    const QString regular = QStringLiteral("KELVANE");
    const QString light = QStringLiteral("KELVANE Light");
    add_text_item(m_title, regular, 24, 0.02);
    add_text_item(m_warning_title, regular, 24, 0.02);
    add_text_item(m_last_update, regular, 14, 0.05);
    add_text_item(m_eula, light, 14, 0.02);
    add_text_item(m_warning_description, light, 14, 0.02);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_accept, m_agree, m_cancel, m_go_back, m_close})
        add_text_item(widget, light, 14, 0.05);
    install_fade(m_content);
    attach_to_kernel();
}

void eula_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("eula_overlay_fm"));
    resize(1000, 700);
    m_content = make_panel(this, QStringLiteral("wg_content"));
    m_tabs = make_page_stack(m_content);
    m_tabs->addWidget(build_eula_page());
    m_tabs->addWidget(build_confirm_page());
    m_tabs->setCurrentWidget(m_eula_page);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_cancel);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_tabs->currentWidget() == m_eula_page)
            on_btn_cancel_clicked();
    });
}

QWidget *eula_overlay_fm_c::build_eula_page()
{
    m_eula_page = make_panel(nullptr, QStringLiteral("tab_eula"));
    m_container = make_panel(m_eula_page, QStringLiteral("wg_eula_container"));
    m_container->setFixedSize(container_size);
    m_container->installEventFilter(this);

    auto *top_bar = make_panel(m_container, QStringLiteral("wg_top_bar"));
    top_bar->setGeometry(0, 0, container_size.width(), top_bar_height);
    auto *brand = make_picture(top_bar, QStringLiteral("wg_brand_mark"),
                               QStringLiteral("://resource/graphic/KV-Signature_38x32.png"), 38, 32);
    brand->move((container_size.width() - 38) / 2, 32);
    m_title = wrapped_label(top_bar, QStringLiteral("lb_eula_title"), QStringLiteral("color: white;"), Qt::AlignCenter,
                            QStringLiteral("END-USER LICENSE AGREEMENT"));
    m_title->setGeometry(40, 76, container_size.width() - 80, 48);

    m_scroll = new QScrollArea(m_container);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(scroll_style);
    m_scroll->setGeometry(1, top_bar_height, container_size.width() - 2,
                          container_size.height() - top_bar_height - bottom_height);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setStyleSheet(QStringLiteral("#scrollAreaWidgetContents { background: transparent; }"));
    auto *layout = new QVBoxLayout(contents);
    layout->setContentsMargins(40, 0, 40, 16);
    layout->setSpacing(15);
    m_last_update = wrapped_label(contents, QStringLiteral("lb_last_update"), text_style, Qt::AlignLeft | Qt::AlignTop,
                                  QStringLiteral("Last updated: May 22, 2025"));
    m_eula = wrapped_label(contents, QStringLiteral("lb_eula"), text_style, Qt::AlignLeft | Qt::AlignTop, QString());
    m_eula->setTextFormat(Qt::RichText);
    // Links go through the check: web pages and mail addresses only.
    m_eula->setOpenExternalLinks(false);
    m_eula->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_eula, &QLabel::linkActivated, this, [](const QString &link) { open_link(QUrl(link)); });
    layout->addWidget(m_last_update);
    layout->addWidget(m_eula);
    layout->addStretch();
    m_scroll->setWidget(contents);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == m_scroll->verticalScrollBar()->maximum())
            m_accept->setEnabled(true);
    });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { update_accept_box(); });

    m_bottom = make_panel(m_container, QStringLiteral("wg_bottom"));
    m_bottom->setGeometry(0, container_size.height() - bottom_height, container_size.width(), bottom_height);
    m_download =
        make_button(m_bottom, QStringLiteral("btn_download"), QStringLiteral(":/resource/graphic/icons/download.png"),
                    zorvik_button_c::LEFT, confirm_green, confirm_green, QString());
    m_download->set_icon_gap(10);
    m_download->setFixedWidth(button_height + 16);
    m_cancel = make_button(m_bottom, QStringLiteral("btn_cancel"), QString(), zorvik_button_c::LEFT,
                           cancel_pink_pressed, cancel_pink, QStringLiteral("Cancel"));
    m_accept = new zorvik_check_box_c(QStringLiteral("I accept the license agreement"), m_bottom);
    m_accept->setObjectName(QStringLiteral("cb_accept_eula"));
    m_accept->setFixedHeight(20);
    m_accept->setEnabled(false);
    m_agree = new zorvik_solid_button_c(m_bottom);
    m_agree->setObjectName(QStringLiteral("btn_agree"));
    m_agree->setText(QStringLiteral("Agree"));
    m_agree->setFixedHeight(button_height);
    m_agree->set_style(zorvik_button_c::LEFT);
    m_agree->setEnabled(false);
    connect(m_accept, &QAbstractButton::toggled, m_agree, &QWidget::setEnabled);
    connect(m_agree, &QPushButton::clicked, this, &eula_overlay_fm_c::on_btn_agree_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &eula_overlay_fm_c::on_btn_cancel_clicked);
    connect(m_download, &QPushButton::clicked, this, &eula_overlay_fm_c::on_btn_download_clicked);
    return m_eula_page;
}

QWidget *eula_overlay_fm_c::build_confirm_page()
{
    m_confirm_page = make_panel(nullptr, QStringLiteral("tab_confirm"));
    m_confirm_container = make_panel(m_confirm_page, QStringLiteral("wg_confirm_container"));
    m_warning = make_picture(m_confirm_container, QStringLiteral("wg_warning"),
                             QStringLiteral("://resource/graphic/icons/warning-l.png"), 48, 48);
    m_warning_title = wrapped_label(m_confirm_container, QStringLiteral("lb_warning_title"), text_style,
                                    Qt::AlignCenter, QStringLiteral("ARE YOU SURE?"));
    m_warning_description = wrapped_label(
        m_confirm_container, QStringLiteral("lb_warning_description"), faint_style, Qt::AlignHCenter | Qt::AlignTop,
        QStringLiteral("To continue with Orvex II, please agree to the ") + QChar(0x2028) +
            QStringLiteral("End-user License Agreement. If you decline, processes will stop and Orvex II will close. "
                           "Are you sure you want to close?"));
    m_go_back = make_button(m_confirm_container, QStringLiteral("btn_go_back"),
                            QStringLiteral(":/icons/resource/graphic/arrows/arrow-left.png"), zorvik_button_c::LEFT,
                            confirm_green, confirm_green, QStringLiteral("Go back"));
    m_close = make_button(m_confirm_container, QStringLiteral("btn_close"), QString(), zorvik_button_c::NO_ICON,
                          cancel_pink_pressed, cancel_pink, QStringLiteral("Close"));
    connect(m_go_back, &QPushButton::clicked, this, &eula_overlay_fm_c::on_btn_go_back_clicked);
    connect(m_close, &QPushButton::clicked, this, &eula_overlay_fm_c::on_btn_close_clicked);
    return m_confirm_page;
}

void eula_overlay_fm_c::show_overlay(const QString &release, const QString &content)
{
    m_display_date = eula_display_date(release);
    m_last_update->setText(get_translated_text(text_last_updated) + QStringLiteral(": ") + m_display_date);
    m_eula->setText(highlight_links(content));
    m_accept->setEnabled(false);
    show_in_host();
    if (m_tabs->currentWidget() != m_eula_page)
        m_tabs->setCurrentWidget(m_eula_page);
    place_widgets();
    update_accept_box();
}

void eula_overlay_fm_c::update_accept_box()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // A text that fits shows its end at once.
    if (bar->maximum() == 0 && isVisible())
        m_accept->setEnabled(true);
}

void eula_overlay_fm_c::retranslate(u16)
{
    m_title->setText(get_translated_text(text_title));
    m_last_update->setText(get_translated_text(text_last_updated) + QStringLiteral(": ") + m_display_date);
    m_accept->setText(get_translated_text(text_accept));
    m_cancel->setText(get_translated_text(text_cancel));
    m_agree->setText(get_translated_text(text_agree));
    m_warning_title->setText(get_translated_text(text_are_you_sure));
    m_warning_description->setText(get_translated_text(text_decline_warning));
    m_go_back->setText(get_translated_text(text_go_back));
    m_close->setText(get_translated_text(text_close));
}

void eula_overlay_fm_c::relayout()
{
    const QFont font = m_cancel->font();
    for (QWidget *button : std::initializer_list<QWidget *>{m_cancel, m_agree, m_go_back, m_close})
        button->setFixedWidth(text_width(static_cast<QAbstractButton *>(button)->text(), font) + icon_button_padding);
    m_accept->setFixedWidth(text_width(m_accept->text(), m_accept->font()) + check_box_padding);
    place_widgets();
}

void eula_overlay_fm_c::place_widgets()
{
    const int w = width();
    const int h = height();
    m_content->setGeometry(0, 0, w, h);
    m_tabs->setGeometry(0, 0, w, h);
    m_container->move((w - m_container->width()) / 2, (h - m_container->height()) / 2);

    const int y = bottom_buttons_top;
    m_agree->move(container_size.width() - bottom_margin - m_agree->width(), y);
    m_cancel->move(m_agree->x() - button_gap - m_cancel->width(), y);
    m_download->move(m_cancel->x() - button_gap - m_download->width(), y);
    m_accept->move(bottom_margin, (bottom_height - m_accept->height()) / 2);

    m_confirm_container->setFixedWidth(w);
    m_warning_title->setFixedSize(wrapped_size(m_warning_title, w, Qt::AlignCenter));
    const int description_width = int(w * description_share);
    m_warning_description->setFixedSize(
        wrapped_size(m_warning_description, description_width, Qt::AlignHCenter | Qt::AlignTop));
    m_warning->move((w - m_warning->width()) / 2, 0);
    m_warning_title->move((w - m_warning_title->width()) / 2, m_warning->geometry().bottom() + 1 + 40);
    m_warning_description->move((w - m_warning_description->width()) / 2,
                                m_warning_title->geometry().bottom() + 1 + 20);
    const int pair = m_go_back->width() + button_gap + m_close->width();
    const int buttons_y = m_warning_description->geometry().bottom() + 1 + 40;
    m_go_back->move((w - pair) / 2, buttons_y);
    m_close->move(m_go_back->geometry().right() + 1 + button_gap, buttons_y);
    m_confirm_container->setFixedHeight(buttons_y + m_go_back->height() + 64);
    m_confirm_container->move(0, (h - m_confirm_container->height()) / 2);
}

bool eula_overlay_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Paint)
        paint_border(m_container);
    return overlay_form_c::eventFilter(watched, event);
}

void eula_overlay_fm_c::paint_border(QWidget *container)
{
    QPainter painter(container);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = container->rect();
    QPainterPath ring;
    ring.addRoundedRect(outer, 6, 6);
    QPainterPath inner;
    inner.addRoundedRect(outer.adjusted(1, 1, -1, -1), 6, 6);
    ring = ring.subtracted(inner);
    QLinearGradient gradient(0, 0, container->width(), 0);
    constexpr int stops = int(std::size(border_ramp));
    for (int i = 0; i < stops; ++i)
        gradient.setColorAt(double(i) / stops, QColor(border_ramp[i]));
    gradient.setColorAt(1.0, QColor(border_ramp[stops - 1]));
    painter.fillPath(ring, gradient);
}

void eula_overlay_fm_c::resizeEvent(QResizeEvent *event)
{
    place_widgets();
    QWidget::resizeEvent(event);
}

void eula_overlay_fm_c::showEvent(QShowEvent *event)
{
    place_widgets();
    QWidget::showEvent(event);
    update_accept_box();
}

void eula_overlay_fm_c::on_btn_agree_clicked()
{
    m_agree_answer = true;
    fade_out();
}

void eula_overlay_fm_c::on_btn_close_clicked()
{
    m_agree_answer = false;
    fade_out();
}

void eula_overlay_fm_c::on_btn_cancel_clicked()
{
    m_tabs->setCurrentWidget(m_confirm_page);
}

void eula_overlay_fm_c::on_btn_go_back_clicked()
{
    m_tabs->setCurrentWidget(m_eula_page);
}

void eula_overlay_fm_c::on_btn_download_clicked()
{
    save_eula_as(this);
}

void eula_overlay_fm_c::on_faded_out()
{
    Q_EMIT user_close_eula_overlay(m_agree_answer);
    close_in_host();
}
