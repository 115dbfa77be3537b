#include "quickdeck/page/quickdeck_mgr_fm.h"

#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/page/quickdeck_group_fm.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/lists/zorvik_scrollbar.h"
#include "widgets/overlays/cover_page.h"

#include <QAbstractButton>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int group_gap = 16;
constexpr int group_height = 180;
constexpr int row_step = 196;
constexpr int layout_delay_ms = 100;
constexpr int detail_width = 352;
constexpr u32 text_page_title = 409, text_guide_title = 850, text_guide_subtitle = 851;
const QString tutorial_key = QStringLiteral("Tutorial");
const QString settings_name = QStringLiteral("QuickdeckSettings.ini");

struct catalogue_button {
    int function_id;
    const char *icon;
};

/// A group's title and tooltip text ids; a title id of 0 is the suite's name.
struct catalogue_group {
    u32 title;
    u32 text;
    bool upper;
    std::initializer_list<catalogue_button> buttons;
};

const catalogue_group catalogue[] = {
    {395,
     400,
     false,
     {{13, "://resource/graphic/icons/functions/key-vol-up.png"},
      {14, "://resource/graphic/icons/functions/key-vol-down.png"},
      {9, ":/icons/resource/graphic/icons/functions/key-mute.png"},
      {8, ":/icons/resource/graphic/icons/functions/key-mute-mic.png"}}},
    {396,
     401,
     false,
     {{17, "://resource/graphic/icons/functions/key-qdeck-call.png"},
      {18, "://resource/graphic/icons/functions/key-qdeck-unread-msgs.png"}}},
    {397,
     402,
     false,
     {{24, "://resource/graphic/icons/functions/key-qdeck-cpu.png"},
      {25, "://resource/graphic/icons/functions/key-qdeck-gpu.png"},
      {26, "://resource/graphic/icons/functions/key-qdeck-ram.png"}}},
    {44,
     403,
     false,
     {{21, "://resource/graphic/icons/functions/key-qdeck-mouse-battery.png"},
      {23, "://resource/graphic/icons/functions/key-qdeck-headphone-battery.png"}}},
    {398,
     405,
     false,
     {{11, ":/icons/resource/graphic/icons/functions/key-rew.png"},
      {12, ":/icons/resource/graphic/icons/functions/key-play-pause.png"},
      {10, ":/icons/resource/graphic/icons/functions/key-ffw.png"}}},
    {303, 406, true, {{20, "://resource/graphic/icons/functions/key-qdeck-live.png"}}},
    {399,
     407,
     false,
     {{1, "://resource/graphic/icons/functions/profile-1.png"},
      {2, "://resource/graphic/icons/functions/profile-2.png"},
      {3, "://resource/graphic/icons/functions/profile-3.png"},
      {4, "://resource/graphic/icons/functions/profile-4.png"},
      {5, "://resource/graphic/icons/functions/profile-5.png"}}},
    {0, 408, false, {{7, "://resource/graphic/icons/functions/key-open-ORVEX.png"}}},
};

QString group_title(const catalogue_group &group)
{
    if (group.title == 0)
        return QStringLiteral("ORVEX II");
    const QString text = get_translated_text(group.title);
    return group.upper ? text.toUpper() : text;
}

struct guide_page {
    int picture;
    u32 title;
    u32 text;
};

constexpr guide_page guide_pages[] = {{1, 852, 853}, {2, 454, 854}, {3, 855, 856}, {4, 459, 857}, {5, 460, 858},
                                      {6, 859, 860}, {7, 861, 862}, {8, 863, 864}, {9, 865, 866}};

QString settings_path()
{
    return find_file(setting_dir(), settings_name);
}

qint32 tutorial_count()
{
    qint32 count = 0;
    return read_settings_int(settings_path(), tutorial_key, count) ? count : 0;
}

} // namespace

quickdeck_mgr_fm_c::quickdeck_mgr_fm_c(quickdeck_mgr_c *plugin, QWidget *parent) : QWidget(parent), m_plugin(plugin)
{
    setup_form();
    scrollArea->setVerticalScrollBar(new zorvik_scrollbar_c(scrollArea));
    m_cover = new cover_page_c(this);

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0.0);
    setGraphicsEffect(m_opacity);
    m_fade = std::make_unique<QPropertyAnimation>(m_opacity, "opacity");
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(fade_ms);
    connect(m_fade.get(), &QAbstractAnimation::finished, this, &quickdeck_mgr_fm_c::fade_animation_finished);
    m_button_group.setExclusive(true);
    connect(&m_button_group, &QButtonGroup::buttonToggled, this, &quickdeck_mgr_fm_c::buttonToggled);

    build_groups();
    add_text_item(lb_qdx, QStringLiteral("KELVANE"), 24, 0.02);
    attach_to_kernel();
    subscribe_messages(this, {MSG_QUICKDECK_PAGE_CLOSE});
}

quickdeck_mgr_fm_c::~quickdeck_mgr_fm_c()
{
    delete m_cover;
    m_cover = nullptr;
    unsubscribe_messages(this);
    // The guide tells of its closing as it goes; that is no closing by the user.
    delete std::exchange(m_tutorial, nullptr).data();
    // The plug-in takes the page down before its functions: the panel still has its function.
    if (m_current && m_plugin)
        m_current->close_panel();
    m_current = nullptr;
    for (auto *group : std::as_const(m_groups)) {
        group->setParent(nullptr);
        delete group;
    }
    m_groups.clear();
    m_fade.reset();
    if (m_plugin)
        m_plugin->forget_main_page(this);
}

void *quickdeck_mgr_fm_c::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

void quickdeck_mgr_fm_c::setup_form()
{
    setObjectName(QStringLiteral("quickdeck_mgr_fm_c"));
    resize(977, 696);
    setWindowTitle(QStringLiteral("Form"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    wg_qdx_center = new QWidget(this);
    wg_qdx_center->setObjectName(QStringLiteral("wg_qdx_center"));
    wg_qdx_center->setAttribute(Qt::WA_StyledBackground);
    wg_qdx_center->setStyleSheet(QStringLiteral("#wg_qdx_center{background-color: #12151A;}"));
    grid->addWidget(wg_qdx_center);

    auto *center = new QGridLayout(wg_qdx_center);
    center->setObjectName(QStringLiteral("gridLayout_2"));
    center->setSpacing(0);
    center->setContentsMargins(0, 0, 0, 0);

    wg_left_bar = new QWidget(wg_qdx_center);
    wg_left_bar->setObjectName(QStringLiteral("wg_left_bar"));
    wg_left_bar->setFixedWidth(48);
    wg_left_bar->setFocusPolicy(Qt::ClickFocus);
    btn_back = new zorvik_fade_button_c(wg_left_bar);
    btn_back->setObjectName(QStringLiteral("btn_back"));
    btn_back->setGeometry(0, 0, 48, 48);
    const QPixmap pressed = kit::picture(QStringLiteral("://resource/graphic/settings/back_press.png"));
    btn_back->set_hover_pixmap(pressed);
    btn_back->set_press_pixmap(pressed);
    btn_back->set_normal_pixmap(kit::picture(QStringLiteral("://resource/graphic/settings/back_normal.png")));
    center->addWidget(wg_left_bar, 0, 0, 2, 1);

    wg_top_widget = new QWidget(wg_qdx_center);
    wg_top_widget->setObjectName(QStringLiteral("wg_top_widget"));
    wg_top_widget->setFixedHeight(72);
    wg_top_widget->setFocusPolicy(Qt::ClickFocus);
    lb_qdx = new QLabel(QStringLiteral("QUICKDECK MANAGER"), wg_top_widget);
    lb_qdx->setObjectName(QStringLiteral("lb_qdx"));
    lb_qdx->setGeometry(20, 10, 261, 31);
    lb_qdx->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    center->addWidget(wg_top_widget, 0, 1);

    wg_main = new QWidget(wg_qdx_center);
    wg_main->setObjectName(QStringLiteral("wg_main"));
    wg_main->setFocusPolicy(Qt::ClickFocus);
    auto *main_grid = new QGridLayout(wg_main);
    main_grid->setObjectName(QStringLiteral("gridLayout_3"));
    main_grid->setSpacing(16);
    main_grid->setContentsMargins(16, 16, 16, 16);
    scrollArea = new QScrollArea(wg_main);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollArea->setStyleSheet(QStringLiteral(
        "QScrollArea{background: transparent; border: none;}"
        "QScrollBar:vertical{width: 21px; margin-left: 15px; border-radius: 2px; background: rgb(32, 39, 49);}"
        "QScrollBar::handle:vertical{background: rgb(79, 82, 86); border-radius: 2px; min-height: 20px;}"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height: 0px;}"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background: none;}"));
    scrollAreaWidgetContents = new QWidget;
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 529, 592);
    scrollAreaWidgetContents->setStyleSheet(QStringLiteral("#scrollAreaWidgetContents{background: transparent;}"));
    scrollArea->setWidget(scrollAreaWidgetContents);
    scrollArea->viewport()->setAutoFillBackground(false);
    main_grid->addWidget(scrollArea, 0, 0);
    wg_detail = new QWidget(wg_main);
    wg_detail->setObjectName(QStringLiteral("wg_detail"));
    wg_detail->setFixedWidth(detail_width);
    main_grid->addWidget(wg_detail, 0, 1);
    center->addWidget(wg_main, 1, 1);

    connect(btn_back, &QPushButton::clicked, this, &quickdeck_mgr_fm_c::on_btn_back_clicked);
}

void quickdeck_mgr_fm_c::build_groups()
{
    for (const catalogue_group &row : catalogue) {
        auto *group = new quickdeck_group_fm_c(this, scrollAreaWidgetContents);
        m_groups.append(group);
        for (const catalogue_button &button : row.buttons)
            group->add_button(button.function_id, QString::fromLatin1(button.icon), &m_button_group);
    }
    apply_group_texts();
}

void quickdeck_mgr_fm_c::apply_group_texts()
{
    if (m_groups.size() < int(std::size(catalogue)))
        return;
    for (int i = 0; i < int(std::size(catalogue)); ++i) {
        const QString title = group_title(catalogue[i]);
        m_groups[i]->set_title(title);
        m_groups[i]->set_tooltip(title, get_translated_text(catalogue[i].text));
    }
}

quickdeck_function_i *quickdeck_mgr_fm_c::function(int id) const
{
    return m_plugin ? m_plugin->function(id) : nullptr;
}

void quickdeck_mgr_fm_c::show_page()
{
    if (!m_cover->cover())
        return;
    if (quickdeck_function_i *first = function(first_function)) {
        m_current = first;
        first->show_panel(wg_detail);
        if (auto *button = m_button_group.button(first_function))
            button->setChecked(true);
    }
    // A show while the page fades out turns the fade back, from where it is.
    m_opacity->setEnabled(true);
    m_fade->setDirection(QAbstractAnimation::Forward);
    if (m_fade->state() != QAbstractAnimation::Running)
        m_fade->start();
}

void quickdeck_mgr_fm_c::hide_page()
{
    m_fade->stop();
    m_cover->uncover();
}

void quickdeck_mgr_fm_c::on_btn_back_clicked()
{
    m_opacity->setEnabled(true);
    m_fade->setDirection(QAbstractAnimation::Backward);
    if (m_fade->state() != QAbstractAnimation::Running)
        m_fade->start();
}

void quickdeck_mgr_fm_c::on_msg_notify(u32 msg_id, QByteArray)
{
    if (msg_id == MSG_QUICKDECK_PAGE_CLOSE)
        on_btn_back_clicked();
}

void quickdeck_mgr_fm_c::fade_animation_finished()
{
    if (m_fade->direction() == QAbstractAnimation::Backward) {
        m_cover->uncover();
        close();
        if (m_plugin)
            m_plugin->release_main_page(this);
        return;
    }
    // Faded in, the page paints as it is: the effect would draw it through a picture of its own.
    m_opacity->setEnabled(false);
    m_cover->follow();
    show_tutorial(false);
}

void quickdeck_mgr_fm_c::buttonToggled(QAbstractButton *f_btn, bool f_toggled)
{
    bool ok = false;
    const int id = f_btn ? f_btn->property("Function").toInt(&ok) : 0;
    if (!ok)
        return;
    quickdeck_function_i *selected = function(id);
    if (!selected)
        return;
    if (f_toggled) {
        m_current = selected;
        selected->show_panel(wg_detail);
    } else {
        selected->close_panel();
        if (m_current == selected)
            m_current = nullptr;
    }
}

void quickdeck_mgr_fm_c::reset_group(quickdeck_group_fm_c *group)
{
    if (!group || !m_plugin)
        return;
    for (int id : group->function_ids())
        m_plugin->reset_function(id);
}

void quickdeck_mgr_fm_c::show_tutorial(bool force)
{
    if (m_tutorial || (!force && tutorial_count() > 0))
        return;
    m_tutorial = new tutorial_overlay_fm_c(this);
    m_tutorial->set_title(get_translated_text(text_guide_title) + QStringLiteral(" QUICKDECKS"));
    m_tutorial->set_subtitle(get_translated_text(text_guide_subtitle));
    for (const guide_page &page : guide_pages)
        m_tutorial->add_page(
            QStringLiteral(":/quickdeck/images/resource/graphics/tutorial/tutorial_%1.png").arg(page.picture),
            get_translated_text(page.title), get_translated_text(page.text));
    m_tutorial->set_branding_page(tutorial_overlay_fm_c::plain_start, {0});
    m_tutorial->show_overlay();
}

void quickdeck_mgr_fm_c::on_tutorial_overlay_close()
{
    on_tutorial_closed();
}

void quickdeck_mgr_fm_c::on_tutorial_closed()
{
    // The form reports its closing twice, at its close and when it goes: the first one counts.
    if (!m_tutorial)
        return;
    m_tutorial->deleteLater();
    m_tutorial = nullptr;
    const QString path = settings_path();
    QFile::setPermissions(path, QFile::ReadUser | QFile::WriteUser);
    write_settings_int(path, tutorial_key, tutorial_count() + 1);
}

void quickdeck_mgr_fm_c::retranslate(u16)
{
    lb_qdx->setText(get_translated_text(text_page_title));
    apply_group_texts();
}

void quickdeck_mgr_fm_c::relayout()
{
    lb_qdx->setFixedWidth(lb_qdx->fontMetrics().horizontalAdvance(lb_qdx->text()) + 48);
}

void quickdeck_mgr_fm_c::layout_groups()
{
    // Two columns, or one where a group would not be whole in half the width (the window's least width).
    int least = 0;
    for (const auto *group : std::as_const(m_groups))
        least = std::max(least, group->least_width());
    const int width = scrollAreaWidgetContents->width();
    const bool two_columns = (width - group_gap) / 2 >= least;
    const int column = two_columns ? (width - group_gap) / 2 : width;
    int x = 0, y = 0;
    for (int i = 0; i < m_groups.size(); ++i) {
        m_groups[i]->setGeometry(x, y, column, group_height);
        if (two_columns && i % 2 == 0) {
            x += column + group_gap;
        } else {
            x = 0;
            y += row_step;
        }
    }
    scrollAreaWidgetContents->setFixedHeight(y);
}

void quickdeck_mgr_fm_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layout_groups();
    if (isVisible())
        m_cover->follow();
}

void quickdeck_mgr_fm_c::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(layout_delay_ms, this, &quickdeck_mgr_fm_c::layout_groups);
    m_cover->follow();
}
