#include "quickdeck/wizard/twitch_setup_fm.h"

#include "shared/deployment.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/log.h"
#include "shared/overlay_interfaces.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/buttons/zorvik_solid_button.h"
#include "widgets/lists/zorvik_scrollbar.h"
#include "widgets/overlays/overlay_kit.h"

#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

namespace {
constexpr double host_opacity = 0.9;
constexpr double icon_height_share = 335.0 / 1149.0;
constexpr int button_height = 40, button_padding = 70, description_width = 340;
constexpr int state_no_service = 4, state_refused = 5;
const QString title_role = QStringLiteral("KELVANE");
const QString light_role = QStringLiteral("KELVANE Light");
const QColor red(255, 38, 90), green(0, 255, 119);

/// The style sheet's stops of the panels' top bars: the toolkit's violet-to-pink ramp.
QString bar_stops()
{
    QStringList stops;
    for (const auto &[at, colour] : kit::violet_pink_stops())
        stops.append(QStringLiteral("stop:%1 rgba(%2, %3, %4, 255)")
                         .arg(at)
                         .arg(colour.red())
                         .arg(colour.green())
                         .arg(colour.blue()));
    return stops.join(QStringLiteral(", "));
}

/// A translated text whose place marker, when it has one, names the service.
QString text_with(u32 id, const QString &word)
{
    const QString text = get_translated_text(id);
    return text.contains(QLatin1String("%1")) ? text.arg(word) : text;
}

void set_icon_if_there(QAbstractButton *button, const QString &path)
{
    if (!QFile::exists(path))
        return;
    button->setIcon(QIcon(path));
    button->setIconSize(QSize(24, 24));
}

QLabel *label(const QString &name, const QString &text, const QString &style, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    made->setObjectName(name);
    made->setStyleSheet(style);
    return made;
}

zorvik_button_c *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *made = new zorvik_button_c(parent);
    made->setObjectName(name);
    made->setText(text);
    made->setFixedHeight(button_height);
    return made;
}

QWidget *picture(const QString &name, QSize size, const QString &path, QWidget *parent, const QString &extra = {})
{
    auto *made = new QWidget(parent);
    made->setObjectName(name);
    made->setFixedSize(size);
    made->setAttribute(Qt::WA_StyledBackground);
    made->setStyleSheet(QStringLiteral("#%1{background-image: url(%2); background-repeat: no-repeat; "
                                       "background-position: center; %3}")
                            .arg(name, path, extra));
    return made;
}

const char *const step_texts[] = {
    "Please log in to your Twitch account by clicking \u201cTwitch Login\u201d.",
    "Once logged in, you will be directed to an authorization page for the quickdeck feature, please click "
    "\"Authorize\".",
    "Once authorized, close the browser tab that the sign-in leaves open on \u201clocalhost\u201d.",
    "Configure the Twitch Studio by selecting the three bars in the top left corner and selecting \"File\" > "
    "\"Settings\" > \u201cHotkey\u201d.",
    "Please set up a hotkey for different actions that you\u2019d like to use.",
};
constexpr u32 step_text_ids[] = {532, 533, 534, 535, 536};
} // namespace

twitch_setup_fm_c::twitch_setup_fm_c(streaming_setup_owner_i *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("twitch_setup_fm_c"));
    setup_form();
    init_text_items();
    tabWidget->setCurrentWidget(tab_intro);
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(0);
    tabWidget->setGraphicsEffect(m_effect);
    m_fade = new QPropertyAnimation(m_effect, "opacity", this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(fade_ms);
    connect(m_fade, &QPropertyAnimation::finished, this, &twitch_setup_fm_c::fade_animation_finished);
    connect(tabWidget, &QStackedWidget::currentChanged, this, &twitch_setup_fm_c::on_tabWidget_currentChanged);
    const std::pair<QAbstractButton *, void (twitch_setup_fm_c::*)()> clicks[] = {
        {btn_intro_next, &twitch_setup_fm_c::on_btn_intro_next_clicked},
        {btn_intro_cancel, &twitch_setup_fm_c::on_btn_intro_cancel_clicked},
        {btn_twitch_login, &twitch_setup_fm_c::on_btn_twitch_login_clicked},
        {btn_tutorial, &twitch_setup_fm_c::on_btn_tutorial_clicked},
        {btn_tutorial_back, &twitch_setup_fm_c::on_btn_tutorial_back_clicked},
        {btn_do_later, &twitch_setup_fm_c::on_btn_do_later_clicked},
        {btn_try_again, &twitch_setup_fm_c::on_btn_try_again_clicked},
        {btn_cancel_disconnect, &twitch_setup_fm_c::on_btn_cancel_disconnect_clicked},
        {btn_save_disconnect, &twitch_setup_fm_c::on_btn_save_disconnect_clicked},
        {btn_tutorial_close, &twitch_setup_fm_c::on_btn_tutorial_close_clicked},
        {btn_intro_close, &twitch_setup_fm_c::on_btn_intro_close_clicked},
    };
    for (auto [source, slot] : clicks)
        connect(source, &QAbstractButton::clicked, this, slot);

    const std::pair<QAbstractButton *, const char *> icons[] = {
        {btn_intro_next, ":/resource/graphic/arrows/arrow-right.png"},
        {btn_intro_cancel, ":/resource/graphic/icons/crossmark_red.png"},
        {btn_do_later, ":/resource/graphic/icons/crossmark_red.png"},
        {btn_cancel_disconnect, ":/resource/graphic/icons/crossmark_red.png"},
        {btn_twitch_login, ":/resource/graphic/arrows/arrow-dotted-right.png"},
        {btn_tutorial, ":/resource/graphic/icons/functions/key-context.png"},
        {btn_tutorial_back, ":/resource/graphic/arrows/arrow-left.png"},
        {btn_try_again, ":/resource/graphic/icons/reset.png"},
        {btn_save_disconnect, ":/resource/graphic/icons/checkmark_green.png"},
    };
    for (auto [target, path] : icons)
        set_icon_if_there(target, QString::fromLatin1(path));
    tableWidget->setVerticalScrollBar(new zorvik_scrollbar_c(tableWidget));
    attach_to_kernel();
}

twitch_setup_fm_c::~twitch_setup_fm_c()
{
    if (m_owner)
        m_owner->release_setup_form();
}

QWidget *twitch_setup_fm_c::centred(QWidget *panel, const QString &page_name)
{
    auto *tab = new QWidget;
    tab->setObjectName(page_name);
    auto *grid = new QGridLayout(tab);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != 1 || column != 1)
                grid->addWidget(new QFrame(tab), row, column);
    grid->addWidget(panel, 1, 1);
    panel->setParent(tab);
    return tab;
}

QWidget *twitch_setup_fm_c::build_intro()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("wg_intro_content"));
    content->setFixedSize(600, 283);
    auto *rows = new QGridLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *top = new QWidget(content);
    top->setObjectName(QStringLiteral("wg_top_bar"));
    top->setFixedHeight(8);
    rows->addWidget(top, 0, 0);
    wg_intro_middle = new QWidget(content);
    wg_intro_middle->setObjectName(QStringLiteral("wg_intro_middle"));
    auto *middle = new QGridLayout(wg_intro_middle);
    middle->setContentsMargins(40, 40, 40, 40);
    middle->setHorizontalSpacing(0);
    middle->setVerticalSpacing(15);
    lb_intro_title = label(QStringLiteral("lb_intro_title"), QStringLiteral("TWITCH INTEGRATION"),
                           QStringLiteral("color: rgba(255, 255, 255, 204);"), wg_intro_middle);
    lb_intro_title->setWordWrap(true);
    middle->addWidget(lb_intro_title, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    middle->addWidget(picture(QStringLiteral("wg_intro_icon"), QSize(90, 30),
                              QStringLiteral(":/quickdeck/images/resource/graphics/third_party/KVxTwitch.png"),
                              wg_intro_middle),
                      0, 1);
    lb_intro_description =
        label(QStringLiteral("lb_intro_description"),
              QStringLiteral(
                  "Follow the tutorial  to integrate your Twitch account with ORVEX and enable streaming "
                  "functionality on your keyboard. This will enable you to view the streaming status on the "
                  "selected  quickdeck LED, and to use FN + the assigned key to easily start and stop streaming. "),
              QStringLiteral("color: rgba(255, 255, 255, 153);"), wg_intro_middle);
    lb_intro_description->setWordWrap(true);
    lb_intro_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    middle->addWidget(lb_intro_description, 1, 0, 1, 2);
    rows->addWidget(wg_intro_middle, 1, 0);
    btn_intro_close = new zorvik_scaled_button_c(content);
    btn_intro_close->setObjectName(QStringLiteral("btn_intro_close"));

    wg_bottom = new QWidget(content);
    wg_bottom->setObjectName(QStringLiteral("wg_bottom"));
    wg_bottom->setFixedHeight(70);
    picture(QStringLiteral("wg_dot_page_1"), QSize(30, 18),
            QStringLiteral(":/quickdeck/images/resource/graphics/Dot-Navigation_page_1.png"), wg_bottom)
        ->move(40, 24);
    btn_intro_cancel = button(QStringLiteral("btn_intro_cancel"), QStringLiteral("Cancel"), wg_bottom);
    btn_intro_cancel->setProperty("PressColor", red);
    btn_intro_cancel->setProperty("HoverColor", red);
    btn_intro_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    btn_intro_next = button(QStringLiteral("btn_intro_next"), QStringLiteral("Next"), wg_bottom);
    btn_intro_next->setProperty("PressColor", QColor(Qt::white));
    btn_intro_next->setProperty("HoverColor", QColor(Qt::white));
    rows->addWidget(wg_bottom, 2, 0);
    return centred(content, QStringLiteral("tab_intro"));
}

QWidget *twitch_setup_fm_c::build_tutorial()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("wg_tutorial_content"));
    content->setFixedSize(600, 425);
    auto *rows = new QGridLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *top = new QWidget(content);
    top->setObjectName(QStringLiteral("wg_top_bar_2"));
    top->setFixedHeight(8);
    rows->addWidget(top, 0, 0);
    rows->addWidget(build_tutorial_middle(content), 1, 0);
    btn_tutorial_close = new zorvik_scaled_button_c(content);
    btn_tutorial_close->setObjectName(QStringLiteral("btn_tutorial_close"));
    rows->addWidget(build_tutorial_bottom(content), 2, 0);
    return centred(content, QStringLiteral("tab_tutorial"));
}

QWidget *twitch_setup_fm_c::build_tutorial_middle(QWidget *content)
{
    wg_tutorial_middle = new QWidget(content);
    wg_tutorial_middle->setObjectName(QStringLiteral("wg_tutorial_middle"));
    auto *middle = new QGridLayout(wg_tutorial_middle);
    middle->setContentsMargins(40, 40, 40, 40);
    middle->setHorizontalSpacing(0);
    middle->setVerticalSpacing(15);
    lb_tutorial_title = label(QStringLiteral("lb_tutorial_title"), QStringLiteral("TWITCH INTEGRATION"),
                              QStringLiteral("color: rgba(255, 255, 255, 204);"), wg_tutorial_middle);
    lb_tutorial_title->setFixedHeight(30);
    middle->addWidget(lb_tutorial_title, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    middle->addWidget(picture(QStringLiteral("wg_tutorial_icon"), QSize(90, 30),
                              QStringLiteral(":/quickdeck/images/resource/graphics/third_party/KVxTwitch.png"),
                              wg_tutorial_middle),
                      0, 1);

    middle->addWidget(build_steps_table(), 1, 0, 1, 2);
    middle->addWidget(build_portal_buttons(), 2, 0, 1, 2);
    return wg_tutorial_middle;
}

QTableWidget *twitch_setup_fm_c::build_steps_table()
{
    tableWidget = new QTableWidget(5, 2, wg_tutorial_middle);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->horizontalHeader()->hide();
    tableWidget->verticalHeader()->hide();
    tableWidget->verticalHeader()->setDefaultSectionSize(30);
    tableWidget->setHorizontalHeaderLabels({QStringLiteral("Number"), QStringLiteral("Content")});
    tableWidget->setFocusPolicy(Qt::NoFocus);
    tableWidget->setFrameShape(QFrame::NoFrame);
    tableWidget->setShowGrid(false);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setSelectionMode(QAbstractItemView::NoSelection);
    tableWidget->setCornerButtonEnabled(false);
    tableWidget->setTextElideMode(Qt::ElideNone);
    tableWidget->setWordWrap(true);
    tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->setStyleSheet(
        QStringLiteral("QTableWidget{background: transparent; color: rgba(255, 255, 255, 153);}"
                       "QScrollBar:vertical{width: 20px; margin: 8px 0px 8px 0px; background: rgb(32, 39, 49);}"
                       "QScrollBar::handle:vertical{background: rgb(79, 82, 86); min-height: 20px; border-radius: 2px;}"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height: 0px;}"));
    for (int row = 0; row < 5; ++row) {
        tableWidget->setItem(row, 0, new QTableWidgetItem(QStringLiteral("%1.").arg(row + 1)));
        tableWidget->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(step_texts[row])));
        tableWidget->item(row, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        tableWidget->item(row, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return tableWidget;
}

QWidget *twitch_setup_fm_c::build_portal_buttons()
{
    wg_portal_btn_contain = new QWidget(wg_tutorial_middle);
    wg_portal_btn_contain->setObjectName(QStringLiteral("wg_portal_btn_contain"));
    wg_portal_btn_contain->setFixedHeight(55);
    auto *login = new zorvik_solid_button_c(wg_portal_btn_contain);
    login->setObjectName(QStringLiteral("btn_twitch_login"));
    login->setText(QStringLiteral("Twitch Login"));
    login->setFixedHeight(button_height);
    btn_twitch_login = login;
    btn_tutorial = button(QStringLiteral("btn_tutorial"), QStringLiteral("Tutorial"), wg_portal_btn_contain);
    btn_tutorial->setProperty("style", 2);
    return wg_portal_btn_contain;
}

QWidget *twitch_setup_fm_c::build_tutorial_bottom(QWidget *content)
{
    wg_bottom_2 = new QWidget(content);
    wg_bottom_2->setObjectName(QStringLiteral("wg_bottom_2"));
    wg_bottom_2->setFixedHeight(70);
    picture(QStringLiteral("wg_dot_page_2"), QSize(30, 18),
            QStringLiteral(":/quickdeck/images/resource/graphics/Dot-Navigation_page_2.png"), wg_bottom_2)
        ->move(40, 24);
    btn_tutorial_back = button(QStringLiteral("btn_tutorial_back"), QStringLiteral("Back"), wg_bottom_2);
    btn_tutorial_back->setProperty("style", 1);
    btn_tutorial_back->setShortcut(QKeySequence(Qt::Key_Escape));
    return wg_bottom_2;
}

QWidget *twitch_setup_fm_c::build_success()
{
    tab_connect_success = new QWidget;
    tab_connect_success->setObjectName(QStringLiteral("tab_connect_success"));
    wg_success = picture(QStringLiteral("wg_success"), QSize(48, 48),
                         QStringLiteral(":/resource/graphic/icons/checkmark_green.png"), tab_connect_success,
                         QStringLiteral("border: 2px solid rgba(0, 255, 119, 255); border-radius: 24px;"));
    lb_connect_success_title = label(QStringLiteral("lb_connect_success_title"), QStringLiteral("SUCCESS!"),
                                     QStringLiteral("color: rgba(255, 255, 255, 204);"), tab_connect_success);
    lb_connect_success_description = label(QStringLiteral("lb_connect_success_description"),
                                           QStringLiteral("Twitch has been succesfully integrated. Happy gaming!"),
                                           QStringLiteral("color: rgba(255, 255, 255, 137);"), tab_connect_success);
    return tab_connect_success;
}

QWidget *twitch_setup_fm_c::build_fail()
{
    tab_connect_fail = new QWidget;
    tab_connect_fail->setObjectName(QStringLiteral("tab_connect_fail"));
    wg_warning = picture(QStringLiteral("wg_warning"), QSize(48, 48),
                         QStringLiteral(":/resource/graphic/icons/warning-l.png"), tab_connect_fail);
    lb_connect_fail_title = label(QStringLiteral("lb_connect_fail_title"), QStringLiteral("OOPS!"),
                                  QStringLiteral("color: rgba(255, 255, 255, 204);"), tab_connect_fail);
    lb_connect_fail_description =
        label(QStringLiteral("lb_connect_fail_description"),
              QStringLiteral("Something went wrong. Please check your internet connection and try again."),
              QStringLiteral("color: rgba(255, 255, 255, 153);"), tab_connect_fail);
    btn_do_later = button(QStringLiteral("btn_do_later"), QStringLiteral("Do later"), tab_connect_fail);
    btn_do_later->setProperty("PressColor", red);
    btn_do_later->setProperty("HoverColor", red);
    btn_try_again = button(QStringLiteral("btn_try_again"), QStringLiteral("Try again"), tab_connect_fail);
    btn_try_again->setProperty("style", 2);
    wg_warning_2 = picture(QStringLiteral("wg_warning_2"), QSize(24, 24),
                           QStringLiteral(":/icons/resource/graphic/icons/warning-m.png"), tab_connect_fail);
    lb_connect_fail_description_2 = label(QStringLiteral("lb_connect_fail_description_2"),
                                          QStringLiteral("Please contact Customer Support \nif this issue persists."),
                                          QStringLiteral("color: rgb(255, 38, 90);"), tab_connect_fail);
    return tab_connect_fail;
}

QWidget *twitch_setup_fm_c::build_disconnect()
{
    tab_disconnect_confirm = new QWidget;
    tab_disconnect_confirm->setObjectName(QStringLiteral("tab_disconnect_confirm"));
    wg_warning_3 = picture(QStringLiteral("wg_warning_3"), QSize(48, 48),
                           QStringLiteral(":/resource/graphic/icons/warning-l.png"), tab_disconnect_confirm);
    lb_disconnect_confirm_title = label(QStringLiteral("lb_disconnect_confirm_title"), QStringLiteral("ARE YOU SURE?"),
                                        QStringLiteral("color: rgba(255, 255, 255, 204);"), tab_disconnect_confirm);
    lb_disconnect_confirm_description =
        label(QStringLiteral("lb_disconnect_confirm_description"),
              QStringLiteral("Are you sure you want to disconnect from Twitch? "),
              QStringLiteral("color: rgba(255, 255, 255, 153);"), tab_disconnect_confirm);
    btn_cancel_disconnect =
        button(QStringLiteral("btn_cancel_disconnect"), QStringLiteral("Cancel"), tab_disconnect_confirm);
    btn_cancel_disconnect->setProperty("PressColor", red);
    btn_cancel_disconnect->setProperty("HoverColor", red);
    btn_save_disconnect = button(QStringLiteral("btn_save_disconnect"), QStringLiteral("Save"), tab_disconnect_confirm);
    btn_save_disconnect->setProperty("PressColor", green);
    btn_save_disconnect->setProperty("HoverColor", green);
    return tab_disconnect_confirm;
}

void twitch_setup_fm_c::setup_form()
{
    setWindowTitle(QStringLiteral("Form"));
    resize(749, 600);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    tabWidget = overlay_kit::make_page_stack(this);
    grid->addWidget(tabWidget, 0, 0);
    tab_intro = build_intro();
    tab_tutorial = build_tutorial();
    for (QWidget *tab : {tab_intro, tab_tutorial, build_success(), build_fail(), build_disconnect()})
        tabWidget->addWidget(tab);
    for (QWidget *panel : {tab_intro->findChild<QWidget *>(QStringLiteral("wg_intro_content")),
                           tab_tutorial->findChild<QWidget *>(QStringLiteral("wg_tutorial_content"))})
        panel->setAttribute(Qt::WA_StyledBackground);
    for (QWidget *bar :
         {findChild<QWidget *>(QStringLiteral("wg_top_bar")), findChild<QWidget *>(QStringLiteral("wg_top_bar_2"))})
        bar->setAttribute(Qt::WA_StyledBackground);
    // Set once every page is in: the page shown first is polished as it comes in, and would keep
    // the look it had before these rules.
    tabWidget->setStyleSheet(
        tabWidget->styleSheet() +
        QStringLiteral("#wg_intro_content, #wg_tutorial_content{background: rgb(18, 21, 26); "
                       "border-top-left-radius: 3px; border-top-right-radius: 3px; "
                       "border-bottom-left-radius: 6px; border-bottom-right-radius: 6px;}"
                       "#wg_top_bar, #wg_top_bar_2{border-top-left-radius: 3px; border-top-right-radius: 3px; "
                       "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, %1);}")
            .arg(bar_stops()));
    for (QAbstractButton *close : {btn_intro_close, btn_tutorial_close}) {
        close->setFixedSize(40, 40);
        close->setProperty("ScaledRate", 1.15);
        set_icon_if_there(close, QStringLiteral(":/icons/resource/graphic/icons/cross_small.png"));
    }
    btn_intro_close->setParent(wg_intro_middle);
    btn_tutorial_close->setParent(wg_tutorial_middle);
    for (QLabel *wrapped : {lb_connect_success_description, lb_connect_fail_description, lb_connect_fail_description_2,
                            lb_disconnect_confirm_description}) {
        wrapped->setWordWrap(true);
        wrapped->setAlignment(Qt::AlignCenter);
    }
    for (QLabel *title : {lb_connect_success_title, lb_connect_fail_title, lb_disconnect_confirm_title})
        title->setAlignment(Qt::AlignCenter);
}

void twitch_setup_fm_c::init_text_items()
{
    for (QWidget *title : std::initializer_list<QWidget *>{lb_intro_title, lb_tutorial_title, lb_connect_success_title,
                                                           lb_connect_fail_title, lb_disconnect_confirm_title})
        add_text_item(title, title_role, 24, 0.02);
    for (QWidget *text : std::initializer_list<QWidget *>{
             lb_intro_description, tableWidget, lb_connect_success_description, lb_connect_fail_description,
             lb_connect_fail_description_2, lb_disconnect_confirm_description})
        add_text_item(text, light_role, 14, 0.02);
    for (QWidget *pressed : std::initializer_list<QWidget *>{btn_intro_next, btn_intro_cancel, btn_twitch_login,
                                                             btn_tutorial, btn_tutorial_back, btn_do_later,
                                                             btn_try_again, btn_cancel_disconnect, btn_save_disconnect})
        add_text_item(pressed, light_role, 14, 0.05);
}

void twitch_setup_fm_c::retranslate(u16)
{
    const QString upper = QStringLiteral("TWITCH"), name = QStringLiteral("Twitch");
    lb_intro_title->setText(text_with(504, upper));
    lb_tutorial_title->setText(text_with(504, upper));
    lb_intro_description->setText(get_translated_text(523));
    btn_intro_next->setText(get_translated_text(506));
    btn_intro_cancel->setText(get_translated_text(3));
    btn_cancel_disconnect->setText(get_translated_text(3));
    btn_twitch_login->setText(text_with(525, name));
    btn_tutorial->setText(get_translated_text(509));
    btn_tutorial_back->setText(get_translated_text(512));
    for (int row = 0; row < 5; ++row)
        tableWidget->item(row, 1)->setText(get_translated_text(step_text_ids[row]));
    lb_connect_success_title->setText(get_translated_text(521) + QLatin1Char('!'));
    lb_connect_success_description->setText(text_with(515, name));
    lb_connect_fail_title->setText(get_translated_text(4));
    lb_connect_fail_description->setText(get_translated_text(5));
    lb_connect_fail_description_2->setText(get_translated_text(522));
    btn_do_later->setText(get_translated_text(7));
    btn_try_again->setText(get_translated_text(6));
    lb_disconnect_confirm_title->setText(get_translated_text(278));
    lb_disconnect_confirm_description->setText(text_with(516, name));
    btn_save_disconnect->setText(get_translated_text(517));
}

void twitch_setup_fm_c::relayout()
{
    for (QWidget *bar : {wg_bottom, wg_bottom_2, wg_portal_btn_contain})
        bar->adjustSize();
    // The bars span their fixed panels, laid out yet or not.
    const int bottom_width = wg_bottom->parentWidget()->width();
    const int portal_width = wg_tutorial_middle->parentWidget()->width() - 80;
    const QFontMetrics buttons(btn_intro_next->font());
    for (QAbstractButton *b : {btn_intro_next, btn_intro_cancel, btn_twitch_login, btn_tutorial, btn_tutorial_back,
                               btn_do_later, btn_try_again, btn_cancel_disconnect, btn_save_disconnect})
        b->setFixedWidth(buttons.horizontalAdvance(b->text()) + button_padding);
    const int title_width = QFontMetrics(lb_intro_title->font()).horizontalAdvance(lb_intro_title->text()) + 20;
    lb_intro_title->setFixedWidth(title_width);
    lb_tutorial_title->setFixedWidth(title_width);
    for (QLabel *title : {lb_connect_success_title, lb_disconnect_confirm_title, lb_connect_fail_title})
        title->setFixedWidth(QFontMetrics(title->font()).horizontalAdvance(title->text()) +
                             (title == lb_connect_fail_title ? 50 : 0));
    for (QLabel *text : {lb_connect_success_description, lb_disconnect_confirm_description, lb_connect_fail_description,
                         lb_connect_fail_description_2}) {
        const QWidget *tab = text->parentWidget();
        const QRect box(0, 0, description_width, qMax(tab->height(), height()));
        text->setFixedSize(
            QFontMetrics(text->font()).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text->text()).size());
    }
    btn_intro_next->move(bottom_width - btn_intro_next->width() - 30, 0);
    btn_intro_cancel->move(btn_intro_next->x() - btn_intro_cancel->width() - 12, 0);
    const int x = (portal_width - btn_twitch_login->width() - btn_tutorial->width() - 12) / 2;
    btn_twitch_login->move(x, 15);
    btn_tutorial->move(x + btn_twitch_login->width() + 12, 15);
    btn_tutorial_back->move(bottom_width - btn_tutorial_back->width() - 30, 0);
}

void twitch_setup_fm_c::arrange_pages()
{
    const int w = width();
    const int t = int(height() * icon_height_share);
    auto centre = [w](QWidget *widget, int y) { widget->move((w - widget->width()) / 2, y); };
    auto below = [](const QWidget *widget, int gap) { return widget->y() + widget->height() + gap; };

    const int panel_width = wg_tutorial_middle->parentWidget()->width();
    tableWidget->setColumnWidth(0, 20);
    tableWidget->setColumnWidth(1, qMax(tableWidget->width(), panel_width - 80) - 40);
    tableWidget->resizeRowsToContents();
    btn_intro_close->move(panel_width - 48, 8);
    btn_tutorial_close->move(panel_width - 48, 8);

    centre(wg_success, t);
    centre(lb_connect_success_title, below(wg_success, 40));
    centre(lb_connect_success_description, below(lb_connect_success_title, 20));

    centre(wg_warning_3, t);
    centre(lb_disconnect_confirm_title, below(wg_warning_3, 40));
    centre(lb_disconnect_confirm_description, below(lb_disconnect_confirm_title, 20));
    const int pair_x = (w - btn_cancel_disconnect->width() - btn_save_disconnect->width() - 12) / 2;
    btn_cancel_disconnect->move(pair_x, below(lb_disconnect_confirm_description, 40));
    btn_save_disconnect->move(pair_x + btn_cancel_disconnect->width() + 12, btn_cancel_disconnect->y());

    centre(wg_warning, t);
    centre(lb_connect_fail_title, below(wg_warning, 40));
    centre(lb_connect_fail_description, below(lb_connect_fail_title, 20));
    const int fail_x = (w - btn_do_later->width() - btn_try_again->width() - 12) / 2;
    btn_do_later->move(fail_x, below(lb_connect_fail_description, 40));
    btn_try_again->move(fail_x + btn_do_later->width() + 12, btn_do_later->y());
    centre(wg_warning_2, below(btn_try_again, 40));
    centre(lb_connect_fail_description_2, below(wg_warning_2, 8));
}

void twitch_setup_fm_c::show_on_host()
{
    adjustSize();
    relayout();
    auto *kernel = kernel_part<orvex_kernel_i>();
    if (orvex_overlay_i *host = kernel ? kernel->overlay_host(true) : nullptr)
        host->show_form(this, host_opacity);
    m_fade->setDirection(QAbstractAnimation::Forward);
    m_fade->start();
}

void twitch_setup_fm_c::show_intro_page()
{
    tabWidget->setCurrentWidget(tab_intro);
    show_on_host();
}

void twitch_setup_fm_c::show_disconnect_page()
{
    tabWidget->setCurrentWidget(tab_disconnect_confirm);
    show_on_host();
}

void twitch_setup_fm_c::show_login_result(bool ok)
{
    if (tabWidget->currentWidget() == tab_disconnect_confirm || !m_owner)
        return;
    if (ok) {
        tabWidget->setCurrentWidget(tab_connect_success);
        return;
    }
    const int state = m_owner->setup_state();
    if (state == state_no_service)
        lb_connect_fail_description->setText(get_translated_text(502));
    else if (state == state_refused)
        lb_connect_fail_description->setText(get_translated_text(503));
    tabWidget->setCurrentWidget(tab_connect_fail);
    relayout();
    arrange_pages();
}

void twitch_setup_fm_c::close_later()
{
    if (!m_close_timer) {
        m_close_timer = new QTimer(this);
        m_close_timer->setSingleShot(true);
        m_close_timer->setInterval(close_delay_ms);
        connect(m_close_timer, &QTimer::timeout, this, &twitch_setup_fm_c::close_wizard);
    }
    m_close_timer->start();
}

void twitch_setup_fm_c::fade_out()
{
    m_fade->setDirection(QAbstractAnimation::Backward);
    m_fade->start();
}

void twitch_setup_fm_c::close_wizard()
{
    streaming_setup_owner_i *owner = m_owner;
    m_owner = nullptr;
    auto *kernel = kernel_part<orvex_kernel_i>();
    if (orvex_overlay_i *host = kernel ? kernel->overlay_host(false) : nullptr)
        host->close_form(this);
    // Last: the app deletes the wizard later.
    if (owner)
        owner->release_setup_form();
}

void twitch_setup_fm_c::fade_animation_finished()
{
    if (m_fade->direction() == QAbstractAnimation::Backward)
        close_wizard();
}

void twitch_setup_fm_c::on_btn_intro_next_clicked()
{
    tabWidget->setCurrentWidget(tab_tutorial);
}

void twitch_setup_fm_c::on_btn_intro_cancel_clicked()
{
    fade_out();
}

void twitch_setup_fm_c::on_btn_twitch_login_clicked()
{
    if (m_owner)
        m_owner->login();
}

void twitch_setup_fm_c::on_btn_tutorial_clicked()
{
    const QUrl article(deployment_value(QStringLiteral("Twitch"), QStringLiteral("tutorial")), QUrl::StrictMode);
    const QString scheme = article.scheme().toLower();
    if (article.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        QDesktopServices::openUrl(article);
    else
        log_line(QStringLiteral("No streaming tutorial address is configured."));
}

void twitch_setup_fm_c::on_btn_tutorial_back_clicked()
{
    tabWidget->setCurrentWidget(tab_intro);
}

void twitch_setup_fm_c::on_btn_do_later_clicked()
{
    fade_out();
}

void twitch_setup_fm_c::on_btn_try_again_clicked()
{
    tabWidget->setCurrentWidget(tab_tutorial);
}

void twitch_setup_fm_c::on_btn_cancel_disconnect_clicked()
{
    fade_out();
}

void twitch_setup_fm_c::on_btn_save_disconnect_clicked()
{
    if (!m_owner)
        return;
    m_owner->disconnect();
    fade_out();
}

void twitch_setup_fm_c::on_btn_tutorial_close_clicked()
{
    fade_out();
}

void twitch_setup_fm_c::on_btn_intro_close_clicked()
{
    fade_out();
}

void twitch_setup_fm_c::on_tabWidget_currentChanged(int index)
{
    QWidget *now = tabWidget->widget(index);
    if (now == tab_connect_success) {
        arrange_pages();
        close_later();
    } else if (now == tab_disconnect_confirm || now == tab_connect_fail) {
        arrange_pages();
    }
}

void twitch_setup_fm_c::resizeEvent(QResizeEvent *event)
{
    arrange_pages();
    QWidget::resizeEvent(event);
}

void twitch_setup_fm_c::showEvent(QShowEvent *event)
{
    adjustSize();
    // The texts may have come before the fonts: fit them again.
    relayout();
    arrange_pages();
    QWidget::showEvent(event);
}
