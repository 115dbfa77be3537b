#include "widgets/overlays/tutorial_overlay_fm.h"

#include "shared/device_interfaces.h"
#include "shared/header_constants.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/settings_accessors.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/buttons/zorvik_solid_button.h"
#include "widgets/display/elide_label.h"
#include "widgets/overlays/overlay_kit.h"

#include <QDataStream>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTextEdit>

using namespace overlay_kit;

namespace {
constexpr u32 text_begin = 721;
constexpr u32 text_leave = 849;
constexpr u32 text_device_heading = 850;
constexpr u32 text_next = 506;
constexpr u32 text_finish = 1005;
constexpr u32 text_previous = 512;

const QString default_branding = QStringLiteral(":/resource/graphic/tutorial/orvex/Branding.png");
const QString default_device_picture = QStringLiteral(":/resource/graphic/KELVANE_Logo.png");
const QString arrow_right = QStringLiteral(":/resource/graphic/arrows/arrow-dotted-right.png");
const QString arrow_left = QStringLiteral(":/resource/graphic/arrows/arrow-dotted-left.png");
const QString finish_icon = QStringLiteral(":/resource/graphic/icons/checkmark.png");
const QString panel_colour = QStringLiteral("rgb(18, 21, 26)");
constexpr int picture_height = 258;
constexpr QSize device_picture_box{352, 258};

elide_label_c *make_title(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new elide_label_c(parent);
    label->setObjectName(name);
    label->set_elide_enable(true);
    label->setFixedHeight(30);
    label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    label->setText(text);
    return label;
}

QLabel *make_picture_label(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(picture_height);
    return label;
}

QGridLayout *grid_of(QWidget *widget, QMargins margins, int horizontal = 0, int vertical = 0)
{
    auto *grid = new QGridLayout(widget);
    grid->setContentsMargins(margins);
    grid->setHorizontalSpacing(horizontal);
    grid->setVerticalSpacing(vertical);
    return grid;
}
}

tutorial_overlay_fm_c::tutorial_overlay_fm_c(tutorial_overlay_owner_i *owner, QWidget *parent)
    : overlay_form_c(owner, parent)
{
    build();
    install_fade(m_panel);
    for (auto *title : {static_cast<QWidget *>(m_start_title), static_cast<QWidget *>(m_start_title_2),
                        static_cast<QWidget *>(m_start_title_3), static_cast<QWidget *>(m_device_name),
                        static_cast<QWidget *>(m_content_title)})
        add_text_item(title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_version, QStringLiteral("KELVANE Light"), 24, 0.02);
    for (auto *text :
         {m_start_description, m_start_description_2, m_start_description_3, m_content_description, m_bookmark})
        add_text_item(text, QStringLiteral("KELVANE"), 14, 0.02);
    add_text_item(m_skip, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_start, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
}

tutorial_overlay_fm_c::~tutorial_overlay_fm_c()
{
    if (m_queue_owner)
        m_queue_owner->on_overlay_closed(this);
    if (has_owner())
        report_close();
}

void *tutorial_overlay_fm_c::query_interface(const iid &asked)
{
    if (asked == queue_overlay_i::id)
        return static_cast<queue_overlay_i *>(this);
    return form_base_c::query_interface(asked);
}

void tutorial_overlay_fm_c::release()
{
    form_base_c::release();
}

void tutorial_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("tutorial_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(810, 654);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("wg_background"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(
        QStringLiteral("QWidget#wg_background{background: %1; border-radius: 6px;}").arg(panel_colour));
    m_panel->setGeometry(120, 60, 552, 541);
    m_panel->setFixedWidth(552);

    m_tabs = new QStackedWidget(m_panel);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    m_tab_start = build_plain_start();
    m_tab_start_2 = build_picture_start();
    m_tab_module_start = build_device_start();
    m_tab_content = build_content();
    for (auto *tab : {m_tab_start, m_tab_start_2, m_tab_module_start, m_tab_content})
        m_tabs->addWidget(tab);
    auto *grid = grid_of(m_panel, {});
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addWidget(m_tabs, 0, 0);
    grid->addWidget(build_bottom(), 1, 0);
    connect(m_tabs, &QStackedWidget::currentChanged, this, &tutorial_overlay_fm_c::on_tabWidget_currentChanged);

    m_close = make_scaled_close_button(m_panel);
    m_close->hide();
    connect(m_close, &QPushButton::clicked, this, &tutorial_overlay_fm_c::on_btn_close_clicked);
}

QWidget *tutorial_overlay_fm_c::build_plain_start()
{
    auto *tab = make_panel(nullptr, QStringLiteral("tab_start"));
    m_start_bar = make_picture(tab, QStringLiteral("wg_start_bar"),
                               QStringLiteral(":/resource/graphic/general/top_space_bar.png"), 552, 107);
    m_start_bar->setMinimumWidth(0);
    m_start_bar->setMaximumWidth(QWIDGETSIZE_MAX);
    auto *content = make_panel(tab, QStringLiteral("wg_start_content"));
    m_start_title = make_title(content, QStringLiteral("lb_start_title"), QStringLiteral("QUICK GUIDE - QUICKDECKS"));
    m_start_description =
        make_label(content, QStringLiteral("lb_start_description"), description_style, Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Set up your keyboard in a few steps: lighting, keys and macros, all in one place."));
    auto *inner = grid_of(content, {30, 40, 24, 40}, 0, 15);
    inner->addWidget(m_start_title, 0, 0);
    inner->addWidget(m_start_description, 1, 0);
    auto *grid = grid_of(tab, {});
    grid->addWidget(m_start_bar, 0, 0);
    grid->addWidget(content, 1, 0);
    return tab;
}

QWidget *tutorial_overlay_fm_c::build_picture_start()
{
    auto *tab = make_panel(nullptr, QStringLiteral("tab_start_2"));
    m_img_start = make_picture_label(tab, QStringLiteral("img_start"));
    auto *content = make_panel(tab, QStringLiteral("wg_start_content_3"));
    m_start_title_3 = make_title(content, QStringLiteral("lb_start_title_3"), QStringLiteral("WELCOM TO ORVEX II!"));
    m_start_description_3 = make_label(
        content, QStringLiteral("lb_start_description_3"), description_style, Qt::AlignLeft | Qt::AlignTop,
        QStringLiteral("Unlock the full potential of all your devices. Customize device settings and equalizer "
                       "settings, re-assigning keys, buttons, and wheels, create your own macros and profiles, "
                       "personalize illumination controls, and keep your drivers up to date.\nDon't miss out on any "
                       "feature, let's get started."));
    auto *inner = grid_of(content, {30, 40, 24, 40}, 6, 15);
    inner->addWidget(m_start_title_3, 0, 0);
    inner->addWidget(make_panel(content, QStringLiteral("widget_2")), 0, 1);
    inner->addWidget(m_start_description_3, 1, 0, 1, 2);
    auto *grid = grid_of(tab, {});
    grid->addWidget(m_img_start, 0, 0);
    grid->addWidget(content, 1, 0);
    return tab;
}

QWidget *tutorial_overlay_fm_c::build_device_start()
{
    auto *tab = make_panel(nullptr, QStringLiteral("tab_module_start"));
    m_img_module = make_picture_label(tab, QStringLiteral("img_module"));
    auto *content = make_panel(tab, QStringLiteral("wg_start_content_2"));
    m_start_title_2 = make_title(content, QStringLiteral("lb_start_title_2"), QStringLiteral("QUICK GUIDE -"));
    m_start_title_2->set_elide_enable(false);
    m_device_name = make_label(content, QStringLiteral("lb_device_name"), QStringLiteral("color: rgb(255, 255, 255);"),
                               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VORTA PRO"));
    m_device_name->setWordWrap(false);
    m_version = make_label(content, QStringLiteral("lb_version"), QStringLiteral("color: rgba(255, 255, 255, 204);"),
                           Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Wireless"));
    m_version->setWordWrap(false);
    m_start_description_2 =
        make_label(content, QStringLiteral("lb_start_description_2"), description_style, Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Set up your keyboard in a few steps: lighting, keys and macros, all in one place."));
    auto *inner = grid_of(content, {30, 40, 24, 40}, 6, 15);
    inner->addWidget(m_start_title_2, 0, 0);
    inner->addWidget(m_device_name, 0, 1);
    inner->addWidget(m_version, 0, 2);
    inner->addWidget(make_panel(content, QStringLiteral("widget")), 0, 3);
    inner->setColumnStretch(3, 1);
    inner->addWidget(m_start_description_2, 1, 0, 1, 4);
    auto *grid = grid_of(tab, {});
    grid->addWidget(m_img_module, 0, 0, 1, 2);
    grid->addWidget(content, 1, 0, 1, 2);
    return tab;
}

QWidget *tutorial_overlay_fm_c::build_content()
{
    auto *tab = make_panel(nullptr, QStringLiteral("tab_content"));
    m_img_content = make_picture_label(tab, QStringLiteral("img_content"));
    auto *bottom = make_panel(tab, QStringLiteral("wg_content_bottom"));
    m_content_title = make_title(bottom, QStringLiteral("lb_content_title"), QStringLiteral("QUICKDECK FUNCTIONS"));
    m_content_description = make_label(
        bottom, QStringLiteral("lb_content_description"), description_style, Qt::AlignLeft | Qt::AlignTop,
        QStringLiteral("You can select the functions first to customize additional settings. With the chosen "
                       "function, you can customize the second LED to indicate different status information. "));
    auto *inner = grid_of(bottom, {30, 0, 24, 0}, 0, 15);
    inner->addWidget(m_content_title, 0, 0);
    inner->addWidget(m_content_description, 1, 0);
    auto *grid = grid_of(tab, {0, 24, 0, 20}, 0, 20);
    grid->addWidget(m_img_content, 0, 0);
    grid->addWidget(bottom, 1, 0);
    return tab;
}

QWidget *tutorial_overlay_fm_c::build_bottom()
{
    m_bottom = new QWidget(m_panel);
    m_bottom->setObjectName(QStringLiteral("wg_bottom"));
    m_bottom->setAttribute(Qt::WA_StyledBackground);
    m_bottom->setFixedHeight(70);
    m_bottom->setStyleSheet(QStringLiteral("QWidget#wg_bottom{background: %1; border-bottom-left-radius: 6px;"
                                           " border-bottom-right-radius: 6px;}")
                                .arg(panel_colour));
    m_bookmark = make_label(m_bottom, QStringLiteral("lb_bookmark"), QStringLiteral("color: rgba(255, 255, 255, 204);"),
                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("1/6"));
    m_bookmark->setWordWrap(false);
    m_bookmark->setGeometry(40, 22, 63, 20);
    m_skip = new zorvik_button_c(m_bottom);
    m_skip->setObjectName(QStringLiteral("btn_skip"));
    m_skip->setText(QStringLiteral("Skip"));
    m_skip->setGeometry(290, 0, 76, 40);
    m_start = new zorvik_solid_button_c(m_bottom);
    m_start->setObjectName(QStringLiteral("btn_start"));
    m_start->setText(QStringLiteral("Start"));
    m_start->setGeometry(380, 0, 105, 40);
    m_start->setIconSize({24, 24});
    m_start->set_style(1);
    m_start->setIcon(QIcon(arrow_right));
    connect(m_skip, &QPushButton::clicked, this, &tutorial_overlay_fm_c::on_btn_skip_clicked);
    connect(m_start, &QPushButton::clicked, this, &tutorial_overlay_fm_c::on_btn_start_clicked);
    return m_bottom;
}

void tutorial_overlay_fm_c::set_title(const QString &title)
{
    m_start_title->setText(title);
    m_start_title_3->setText(title);
}

void tutorial_overlay_fm_c::set_subtitle(const QString &subtitle)
{
    for (auto *label : {m_start_description, m_start_description_2, m_start_description_3})
        label->setText(subtitle);
}

void tutorial_overlay_fm_c::add_page(const QString &image, const QString &title, const QString &description)
{
    m_pages.push_back({image, title, description});
    m_paging.set_page_count(int(m_pages.size()));
}

void tutorial_overlay_fm_c::set_branding_page(quint32 kind, const QVariantList &items)
{
    m_branding = kind;
    m_branding_items = items;
}

void tutorial_overlay_fm_c::show_overlay()
{
    m_paging.restart();
    bool is_number = false;
    const quint32 type = m_branding_items.size() == 1 ? m_branding_items.front().toUInt(&is_number) : 0;
    if (m_branding == picture_start && m_branding_items.size() == 1) {
        QString path = m_branding_items.front().toString();
        if (path.isEmpty() || !QFile::exists(path))
            path = default_branding;
        m_img_start->setPixmap(kit::picture(path));
        m_start_page = m_tab_start_2;
    } else if (m_branding == device_start && is_number) {
        prepare_device_start(quint16(type));
        m_start_page = m_tab_module_start;
    } else {
        m_start_page = m_tab_start;
    }
    enter_host(tutorial_background_opacity);
    if (m_tabs->currentWidget() != m_start_page)
        m_tabs->setCurrentWidget(m_start_page);
    else
        on_tabWidget_currentChanged(m_tabs->currentIndex());
    update_page();
    if (!fade_effect()) {
        // Shown again after the shadow replaced the fade.
        install_fade(m_panel);
    }
    fade_in();
}

void tutorial_overlay_fm_c::prepare_device_start(quint16 type)
{
    QString path;
    auto *modules = service<module_mgr_i>();
    auto *module = modules ? modules->find_module(type) : nullptr;
    if (auto *usage = query<generic_usage_i>(module)) {
        QByteArray answer;
        if (usage->get(prop::module_status_image, answer)) {
            QDataStream stream(&answer, QIODevice::ReadOnly);
            QMap<qint16, QString> pictures;
            stream >> pictures;
            path = pictures.value(0);
        }
    }
    if (path.isEmpty() || !QFile::exists(path))
        path = default_device_picture;
    m_img_module->setPixmap(kit::fitted(kit::picture(path), device_picture_box));
    const QStringList names = get_image_list(type);
    m_device_name->setText(names.value(0));
    m_version->setText(names.value(1));
}

void tutorial_overlay_fm_c::close_overlay()
{
    if (m_queue_owner)
        m_queue_owner->on_overlay_closed(this);
    QPointer<tutorial_overlay_fm_c> alive(this);
    if (has_owner())
        report_close();
    if (alive)
        close_in_host();
}

void tutorial_overlay_fm_c::report_close()
{
    owner_as<tutorial_overlay_owner_i>()->on_tutorial_overlay_close();
}

void tutorial_overlay_fm_c::on_faded_in()
{
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 208));
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(20);
    m_panel->setGraphicsEffect(shadow);
    forget_fade();
    update_page();
}

void tutorial_overlay_fm_c::on_btn_start_clicked()
{
    if (m_paging.forward())
        update_page();
    else
        close_overlay();
}

void tutorial_overlay_fm_c::on_btn_skip_clicked()
{
    if (m_paging.back())
        update_page();
    else
        close_overlay();
}

void tutorial_overlay_fm_c::on_btn_close_clicked()
{
    close_overlay();
}

void tutorial_overlay_fm_c::on_tabWidget_currentChanged(int)
{
    const bool start = m_tabs->currentWidget() == m_start_page;
    m_start->setText(start ? to_title_case(get_translated_text(text_begin)) : get_translated_text(text_next));
    m_skip->setText(get_translated_text(start ? text_leave : text_previous));
    relayout();
}

void tutorial_overlay_fm_c::retranslate(u16)
{
    m_start->setText(to_title_case(get_translated_text(text_begin)));
    m_skip->setText(get_translated_text(text_leave));
    m_start_title_2->setText(get_translated_text(text_device_heading));
    // The texts of the page in view, not those of the start page.
    if (!m_paging.on_start_page())
        update_page();
}

void tutorial_overlay_fm_c::relayout()
{
    m_skip->setFixedWidth(text_width(m_skip->text(), m_skip->font()) + icon_button_padding);
    m_start->setFixedWidth(text_width(m_start->text(), m_skip->font()) + icon_button_padding);
    update_layout();
}

void tutorial_overlay_fm_c::update_page()
{
    m_close->setVisible(!m_paging.on_start_page());
    if (!m_paging.on_start_page()) {
        show_content_page(m_pages[size_t(m_paging.index())]);
    } else {
        if (m_start_page && m_tabs->currentWidget() != m_start_page)
            m_tabs->setCurrentWidget(m_start_page);
        fit_start_page();
        m_bookmark->hide();
        m_skip->setIcon(QIcon());
        m_skip->set_style(zorvik_button_c::NO_ICON);
    }
    update_layout();
}

void tutorial_overlay_fm_c::show_content_page(const page &shown)
{
    if (m_tabs->currentWidget() != m_tab_content)
        m_tabs->setCurrentWidget(m_tab_content);
    m_content_title->setText(shown.title);
    m_content_description->setText(shown.description);
    const QPixmap picture = kit::picture(shown.image);
    m_img_content->setPixmap(picture);
    m_img_content->setFixedHeight(kit::shown_size(picture).height() + 78);
    m_panel->setFixedHeight(
        text_height(shown.description, m_content_description->font(), m_content_description->width()) + 75 +
        m_content_title->height() + m_bottom->height() + m_img_content->height());
    m_bookmark->setText(m_paging.bookmark());
    m_bookmark->show();
    const bool last = m_paging.on_last_page();
    m_start->setText(get_translated_text(last ? text_finish : text_next));
    m_start->setIcon(QIcon(last ? finish_icon : arrow_right));
    m_skip->setText(get_translated_text(text_previous));
    m_skip->setIcon(QIcon(arrow_left));
    m_skip->set_style(zorvik_button_c::LEFT);
    relayout();
}

void tutorial_overlay_fm_c::fit_start_page()
{
    struct start_parts {
        QWidget *tab;
        QLabel *description;
        QWidget *title;
        QWidget *picture;
    };
    const start_parts parts[] = {
        {m_tab_start, m_start_description, m_start_title, m_start_bar},
        {m_tab_start_2, m_start_description_3, m_start_title_3, m_img_start},
        {m_tab_module_start, m_start_description_2, m_start_title_2, m_img_module},
    };
    for (const auto &part : parts) {
        if (part.tab != m_start_page)
            continue;
        const int width = std::max(part.description->width(), 420);
        m_panel->setFixedHeight(text_height(part.description->text(), part.description->font(), width) + 95 +
                                m_bottom->height() + part.title->height() + part.picture->height());
    }
}

void tutorial_overlay_fm_c::update_layout()
{
    m_panel->move((width() - m_panel->width()) / 2, (height() - m_panel->height()) / 2);
    m_start->move(m_bottom->width() - 20 - m_start->width(), 0);
    m_skip->move(m_start->x() - 12 - m_skip->width(), 0);
    m_close->move(m_panel->width() - 8 - m_close->width(), 8);
    m_close->raise();
}

void tutorial_overlay_fm_c::resizeEvent(QResizeEvent *event)
{
    update_layout();
    QWidget::resizeEvent(event);
}

int tutorial_overlay_fm_c::text_height(const QString &text, const QFont &font, int width)
{
    QTextEdit measure;
    measure.setFixedWidth(width);
    measure.setFont(font);
    measure.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    measure.setText(text);
    measure.document()->setTextWidth(width);
    return int(measure.document()->size().height());
}
