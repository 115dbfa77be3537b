#include "settings/general_settings_mgr_fm.h"
#include "settings/general_settings_mgr.h"

#include "shared/kernel_access.h"
#include "shared/settings_interfaces.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/lists/zorvik_scrollbar.h"
#include "widgets/tabs/zorvik_text_tab.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr u32 text_settings = 112;
constexpr u32 text_back = 1082;
constexpr int left_panel_width = 314;
constexpr int back_size = 48;
constexpr int bookmark_x = 52;
constexpr int bookmark_top = 66;
constexpr int bookmark_height = 40;
constexpr int tab_height = 52;
constexpr int fade_ms = 150;
constexpr int shift_ms = 200;
// Lets a freshly shown page form lay itself out before its section positions are read.
constexpr int layout_delay_ms = 100;
constexpr double letter_spacing = 0.05;
const char index_property[] = "index";

const QString regular = QStringLiteral("KELVANE");
const QString light = QStringLiteral("KELVANE Light");

const char bookmark_style[] = "QPushButton{background:transparent;border:none;text-align:left center;"
                              "color:rgba(255,255,255,153);}"
                              "QPushButton:hover{color:white;margin-left:2px;}"
                              "QPushButton:checked{color:white;}";

const char scroll_style[] =
    "QScrollArea{border:none;background:transparent;}"
    "QScrollBar:vertical{width:26px;margin:0px 13px 0px 7px;border-radius:2px;background:rgb(32,39,49);}"
    "QScrollBar::handle:vertical{background:rgb(79,82,86);min-height:20px;border-radius:2px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}";

QGridLayout *grid(QWidget *widget, int left = 0, int top = 0, int right = 0, int bottom = 0)
{
    auto *layout = new QGridLayout(widget);
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(0);
    return layout;
}

} // namespace

QString fit_text_lines(const QFontMetrics &metrics, const QString &text, int width, int line_count, int max_lines)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return text;
    // The line breaks before the first word that no longer fits, and holds at least one word.
    int sum = 0;
    qsizetype breaking = words.size() - 1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        sum += metrics.horizontalAdvance(words[i]);
        if (sum > width) {
            breaking = std::max<qsizetype>(i, 1);
            break;
        }
    }
    const QString left = words.mid(0, breaking).join(u' ');
    const QString rest = words.mid(breaking).join(u' ');
    if (line_count + 1 >= max_lines)
        return left + QStringLiteral("...");
    return left + u'\n' + fit_text_lines(metrics, rest, width, line_count + 1, max_lines);
}

general_settings_mgr_fm_c::general_settings_mgr_fm_c(general_settings_mgr_c *manager, QWidget *parent)
    : QWidget(parent), m_manager(manager)
{
    build_widgets();

    m_shift = new QVariantAnimation(this);
    m_shift->setEasingCurve(QEasingCurve::Linear);
    m_shift->setDuration(shift_ms);
    connect(m_shift, &QVariantAnimation::valueChanged, this, &general_settings_mgr_fm_c::shift_animation_valueChanged);
    connect(m_shift, &QVariantAnimation::finished, this, [this] { m_shifting = false; });

    m_bar = new zorvik_scrollbar_c(m_scroll);
    m_scroll->setVerticalScrollBar(m_bar);
    connect(m_bar, &QScrollBar::valueChanged, this, &general_settings_mgr_fm_c::slider_value_changed);

    const int count = m_manager ? m_manager->page_count() : 0;
    if (count > 0) {
        m_tabs->set_tab_count(count);
        m_tabs->setFixedHeight(tab_height * count);
        set_tabs();
        m_tabs->set_tab_interval(0);
    }

    add_text_item(m_title, regular, 24, letter_spacing);
    add_text_item(m_tabs, light, 16, letter_spacing);
    attach_to_kernel();

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(fade_ms);
    connect(m_fade, &QPropertyAnimation::finished, this, &general_settings_mgr_fm_c::fade_animation_finished);
}

general_settings_mgr_fm_c::~general_settings_mgr_fm_c()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_shift->stop();
    m_fade->stop();
    // The page forms inside go before the entries that they tell.
    delete m_scroll;
    m_scroll = nullptr;
    if (m_manager)
        m_manager->forget_window();
}

void general_settings_mgr_fm_c::build_widgets()
{
    setObjectName(QStringLiteral("general_settings_mgr_fm_c"));
    resize(977, 696);
    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("wg_settings_container"));
    container->setAttribute(Qt::WA_StyledBackground);
    container->setStyleSheet(QStringLiteral("QWidget#wg_settings_container{background:rgb(18,21,26);}"));
    grid(this)->addWidget(container, 0, 0);
    auto *container_grid = grid(container);

    container_grid->addWidget(build_left_panel(container), 0, 0);
    container_grid->addWidget(build_settings_panel(container), 0, 1);

    connect(m_back, &QAbstractButton::clicked, this, &general_settings_mgr_fm_c::on_btn_back_clicked);
    connect(m_tabs, &zorvik_text_tab_c::selectingTabChanged, this,
            &general_settings_mgr_fm_c::on_tab_navigation_selectingTabChanged);
}

QWidget *general_settings_mgr_fm_c::build_left_panel(QWidget *container)
{
    auto *left = new QWidget(container);
    left->setObjectName(QStringLiteral("wg_left_panel"));
    left->setAttribute(Qt::WA_StyledBackground);
    left->setFixedWidth(left_panel_width);
    left->setStyleSheet(QStringLiteral("QWidget#wg_left_panel{background:#12151A;}"));
    auto *left_grid = grid(left, 0, 0, 0, 48);
    left_grid->addWidget(build_bookmark(left), 0, 0);
    m_tabs = new zorvik_text_tab_c(left);
    m_tabs->setObjectName(QStringLiteral("tab_navigation"));
    m_tabs->setFixedHeight(208);
    m_tabs->set_tab_count(1);
    m_tabs->set_edge(1);
    m_tabs->set_bar_width(3);
    left_grid->addWidget(m_tabs, 1, 0);
    return left;
}

QWidget *general_settings_mgr_fm_c::build_bookmark(QWidget *left)
{
    m_bookmark_area = new QWidget(left);
    m_bookmark_area->setObjectName(QStringLiteral("wg_bookmark"));
    m_back = new zorvik_fade_button_c(m_bookmark_area);
    m_back->setObjectName(QStringLiteral("btn_back"));
    m_back->setGeometry(0, 0, back_size, back_size);
    m_back->set_normal_pixmap(kit::picture(QStringLiteral(":/resource/graphic/settings/back_normal.png")));
    m_back->set_hover_pixmap(kit::picture(QStringLiteral(":/resource/graphic/settings/back_press.png")));
    m_back->set_press_pixmap(kit::picture(QStringLiteral(":/resource/graphic/settings/back_press.png")));
    m_back->setFocusPolicy(Qt::NoFocus);
    m_title = new QLabel(QStringLiteral("SETTINGS"), m_bookmark_area);
    m_title->setObjectName(QStringLiteral("lb_setting_name"));
    m_title->setGeometry(back_size, 0, left_panel_width - back_size, back_size);
    m_title->setStyleSheet(QStringLiteral("color:white;margin-left:4px;margin-top:9px;margin-bottom:9px;"));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return m_bookmark_area;
}

QWidget *general_settings_mgr_fm_c::build_settings_panel(QWidget *container)
{
    auto *panel = new QWidget(container);
    panel->setObjectName(QStringLiteral("wg_settings_panel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(
        QStringLiteral("QWidget#wg_settings_panel{background:qlineargradient(spread:pad,x1:0.5,y1:0.2,x2:0.519,y2:1,"
                       "stop:0 rgba(18,21,31,255),stop:1 rgba(30,36,45,255));}"));
    auto *panel_grid = grid(panel, 0, 0, 0, 48);
    auto *top_space = new QWidget(panel);
    top_space->setObjectName(QStringLiteral("wg_top_space"));
    top_space->setAttribute(Qt::WA_StyledBackground);
    top_space->setFixedHeight(48);
    top_space->setStyleSheet(
        QStringLiteral("QWidget#wg_top_space{background:qlineargradient(spread:pad,x1:0.497,y1:0,x2:0.519,y2:1,"
                       "stop:0 rgba(18,21,26,255),stop:1 rgba(18,21,26,0));}"));
    panel_grid->addWidget(top_space, 0, 0);
    auto *item = new QWidget(panel);
    item->setObjectName(QStringLiteral("wg_settings_item"));
    panel_grid->addWidget(item, 1, 0);

    m_scroll = new QScrollArea(item);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QLatin1String(scroll_style));
    grid(item)->addWidget(m_scroll, 0, 0);
    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_contents->setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents{background:transparent;}"));
    m_scroll->setWidget(m_contents);
    m_scroll->viewport()->setAutoFillBackground(false);
    return panel;
}

general_settings_i *general_settings_mgr_fm_c::page(unsigned index) const
{
    return m_manager ? m_manager->page_at(int(index)) : nullptr;
}

void general_settings_mgr_fm_c::set_tabs()
{
    const int count = m_manager ? m_manager->page_count() : 0;
    for (int i = 0; i < count; ++i)
        if (auto *entry = page(unsigned(i)))
            m_tabs->set_tab_text(i, ushort(i), entry->get_title(), entry->get_icon_path());
}

void general_settings_mgr_fm_c::attach_to_main(QWidget *parent, const QRect &rect)
{
    if (parent != parentWidget())
        setParent(parent);
    setGeometry(rect);
    if (parent && parent != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        parent->installEventFilter(this);
        m_watched = parent;
    }
    show();
    // A fade-out that runs is called off: it would hide the window that was just asked for.
    set_fading_out(false);
    m_fade->stop();
    m_fade->setDirection(QAbstractAnimation::Forward);
    m_fade->start();
}

bool general_settings_mgr_fm_c::is_fading_out() const
{
    return m_fading_out;
}

bool general_settings_mgr_fm_c::is_fading() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

void general_settings_mgr_fm_c::set_fading_out(bool fading_out)
{
    // A window on its way out lets the mouse through: the page below shows through it and takes
    // the clicks given to it before the window is hidden.
    m_fading_out = fading_out;
    setAttribute(Qt::WA_TransparentForMouseEvents, fading_out);
}

void general_settings_mgr_fm_c::close_now()
{
    set_fading_out(false);
    m_fade->stop();
    hide();
}

void general_settings_mgr_fm_c::show_page(unsigned index)
{
    if (auto *shown = page(m_current))
        shown->close_form();
    auto *entry = page(index);
    if (!entry)
        return;
    m_current = index;
    m_contents->setMinimumSize(0, 0);
    m_contents->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    entry->show_form(m_contents);
    m_tabs->set_current_tab(int(index));
    build_bookmarks(index);
    m_bar->setValue(0);
}

void general_settings_mgr_fm_c::set_bookmark_text(QPushButton *button, general_settings_i *entry, int section)
{
    QString title = entry->get_section_title(unsigned(section));
    if (title.count(u'&') == 1)
        title.replace(u'&', QStringLiteral("&&"));
    button->setText(fit_text_lines(button->fontMetrics(), title, button->width(), 0, 2));
}

void general_settings_mgr_fm_c::build_bookmarks(unsigned index)
{
    auto *entry = page(index);
    if (!entry)
        return;
    const int count = std::max(entry->get_section_count(), 0);
    for (int i = 0; i < count; ++i) {
        if (i >= m_bookmarks.size()) {
            auto *button = new QPushButton(m_bookmark_area);
            button->setStyleSheet(QLatin1String(bookmark_style));
            button->setFocusPolicy(Qt::NoFocus);
            add_text_item(button, light, 16, letter_spacing);
            apply_text_font(button);
            connect(button, &QPushButton::clicked, this, &general_settings_mgr_fm_c::bookmark_button_clicked);
            m_bookmarks.append(button);
        }
        QPushButton *button = m_bookmarks[i];
        button->setGeometry(bookmark_x, bookmark_top + bookmark_height * i, m_bookmark_area->width() - bookmark_x,
                            bookmark_height);
        button->setVisible(true);
        button->setProperty(index_property, i);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        set_bookmark_text(button, entry, i);
    }
    for (qsizetype i = count; i < m_bookmarks.size(); ++i)
        m_bookmarks[i]->hide();
    if (count > 0)
        m_bookmarks.first()->setChecked(true);
    // The positions are read from the page of this build, and only while it is the latest.
    const unsigned build = ++m_build;
    QTimer::singleShot(layout_delay_ms, this, [this, build, index] {
        auto *shown = page(index);
        if (build != m_build || index != m_current || !shown)
            return;
        m_positions.clear();
        const int sections = std::max(shown->get_section_count(), 0);
        for (int i = 0; i < sections; ++i)
            m_positions.append(shown->get_section_position(unsigned(i)));
    });
}

void general_settings_mgr_fm_c::bookmark_button_clicked(bool)
{
    bool numeric = false;
    const int index = sender() ? sender()->property(index_property).toInt(&numeric) : 0;
    auto *entry = page(m_current);
    if (!numeric || !entry || !m_bar)
        return;
    m_shifting = true;
    const int target = entry->get_section_position(unsigned(index));
    m_shift->stop();
    m_shift->setStartValue(m_bar->sliderPosition());
    m_shift->setEndValue(target);
    m_shift->start();
}

void general_settings_mgr_fm_c::shift_animation_valueChanged(const QVariant &value)
{
    if (isVisible())
        m_bar->setSliderPosition(value.toInt());
}

void general_settings_mgr_fm_c::slider_value_changed(int f_value)
{
    if (m_shifting)
        return;
    int section = 0;
    for (qsizetype i = 0; i < m_positions.size(); ++i) {
        if (m_positions[i] > f_value)
            break;
        section = int(i);
    }
    if (section < m_bookmarks.size() && !m_bookmarks[section]->isChecked())
        m_bookmarks[section]->setChecked(true);
}

void general_settings_mgr_fm_c::on_btn_back_clicked()
{
    set_fading_out(true);
    m_fade->setDirection(QAbstractAnimation::Backward);
    m_fade->start();
}

void general_settings_mgr_fm_c::fade_animation_finished()
{
    if (m_fading_out) {
        set_fading_out(false);
        hide();
    }
}

void general_settings_mgr_fm_c::on_tab_navigation_selectingTabChanged(int, ushort f_id)
{
    if (f_id != m_current)
        show_page(f_id);
}

bool general_settings_mgr_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize && m_manager)
        setGeometry(m_manager->main_rect());
    return QWidget::eventFilter(watched, event);
}

void general_settings_mgr_fm_c::retranslate(u16)
{
    m_title->setText(get_translated_text(text_settings));
    m_back->setToolTip(to_title_case(get_translated_text(text_back)));
}

void general_settings_mgr_fm_c::relayout()
{
    if (auto *entry = page(m_current)) {
        const int count = std::max(entry->get_section_count(), 0);
        for (int i = 0; i < count && i < m_bookmarks.size(); ++i)
            set_bookmark_text(m_bookmarks[i], entry, i);
    }
    set_tabs();
}
