#include "quickdeck/apps_ui/third_party_app_panel.h"

#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/quickdeck_interfaces.h"
#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"
#include "widgets/buttons/zorvik_colorize_button.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QUrl>
#include <QVariantAnimation>

namespace {
constexpr int rest_alpha = 153, hover_alpha = 255;
constexpr int set_up = 1;
const QPoint button_place(97, 41);
constexpr u32 text_setup = 463, text_remove = 464, text_download = 546;
constexpr int setup_padding = 120, remove_padding = 40;
const QString icon_style =
    QStringLiteral("QWidget#wg_icon{background-image: url(:/quickdeck/images/resource/graphics/third_party/%1.png);"
                   "background-repeat:1;background-position:center;}");
} // namespace

quickdeck_mgr_i *get_quickdeck_mgr()
{
    auto *plugins = service<plugin_mgr_i>();
    return query<quickdeck_mgr_i>(plugins ? plugins->plugin(quickdeck_plugin_id) : nullptr);
}

third_party_app_panel_c::third_party_app_panel_c(third_party_app_panel_owner_i *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("third_party_app_panel_c"));
    resize(304, 80);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    wg_main = new QWidget(this);
    wg_main->setObjectName(QStringLiteral("wg_main"));
    wg_main->setMouseTracking(true);
    wg_main->setStyleSheet(QStringLiteral("#wg_main{background: transparent;}"));
    grid->addWidget(wg_main, 0, 0);
    wg_icon = new QWidget(wg_main);
    wg_icon->setObjectName(QStringLiteral("wg_icon"));
    wg_icon->setGeometry(22, 0, 56, 80);
    wg_icon->setStyleSheet(icon_style.arg(QStringLiteral("Discord")));
    lb_app_name = new QLabel(QStringLiteral("DISCORD"), wg_main);
    lb_app_name->setObjectName(QStringLiteral("lb_app_name"));
    lb_app_name->setGeometry(105, 15, 161, 22);
    lb_app_name->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));

    btn_setup = new zorvik_colorize_button_c(wg_main);
    btn_setup->setObjectName(QStringLiteral("btn_setup"));
    btn_setup->setGeometry(97, 41, 201, 24);
    btn_setup->setText(QStringLiteral("Setup Required"));
    btn_setup->set_pixmap(kit::picture(QStringLiteral(":/icons/resource/graphic/icons/warning-m.png")));
    btn_setup->set_hover_color(QColor(255, 38, 90, 255));
    btn_setup->set_normal_color(QColor(255, 38, 90, 153));
    btn_setup->set_select_color(QColor(255, 38, 90, 255));
    btn_remove = new zorvik_colorize_button_c(wg_main);
    btn_remove->setObjectName(QStringLiteral("btn_remove"));
    btn_remove->setGeometry(97, 60, 150, 24);
    btn_remove->setText(QStringLiteral("Remove Setup"));
    btn_remove->set_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/trash.png")));
    btn_remove->set_normal_color(QColor(255, 255, 255, 153));
    for (auto *button : {btn_setup, btn_remove}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(24, 24));
        button->set_normal_background_color(QColor(255, 255, 255, 0));
    }
    connect(btn_setup, &QAbstractButton::clicked, this, &third_party_app_panel_c::on_btn_setup_clicked);
    connect(btn_remove, &QAbstractButton::clicked, this, &third_party_app_panel_c::on_btn_remove_clicked);
    wg_main->installEventFilter(this);

    add_text_item(lb_app_name, QStringLiteral("KELVANE"), 18, 0.05);
    add_text_item(btn_setup, QStringLiteral("KELVANE Light"), 12, 0.02);
    add_text_item(btn_remove, QStringLiteral("KELVANE Light"), 12, 0.02);
    attach_to_kernel();

    m_alpha_animation = new QVariantAnimation(this);
    m_alpha_animation->setDuration(background_ms);
    m_alpha_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_alpha_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_background_alpha = value.toInt();
        if (isVisible())
            update();
    });
    subscribe_messages(this, {MSG_APP_CONNECTED, MSG_APP_STATE_CHANGED});
}

third_party_app_panel_c::~third_party_app_panel_c()
{
    wg_main->removeEventFilter(this);
    unsubscribe_messages(this);
}

void *third_party_app_panel_c::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

QString third_party_app_panel_c::icon_key(const QString &app_name)
{
    QString key = to_title_case(app_name).replace(QLatin1Char(' '), QLatin1Char('_'));
    // The key goes into a style sheet: nothing there but a picture's name.
    key.removeIf([](QChar c) { return !(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'); });
    return key;
}

bool third_party_app_panel_c::is_web_address(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !address.host().isEmpty();
}

third_party_app_function_i *third_party_app_panel_c::app() const
{
    auto *mgr = get_quickdeck_mgr();
    return mgr ? mgr->app(m_app_id) : nullptr;
}

void third_party_app_panel_c::set_app_id(int app_id)
{
    m_app_id = app_id;
    refresh_app();
    refresh_buttons();
}

void third_party_app_panel_c::refresh_app()
{
    third_party_app_function_i *shown = app();
    if (!shown)
        return;
    const QString name = shown->name();
    lb_app_name->setText(name.toUpper());
    wg_icon->setStyleSheet(icon_style.arg(icon_key(name)));
}

void third_party_app_panel_c::refresh_buttons()
{
    if (third_party_app_function_i *shown = app()) {
        const bool ready = shown->state() == set_up;
        btn_setup->setVisible(!ready);
        btn_remove->setVisible(ready);
        // The texts follow the state at once, not only at the next language.
        retranslate(0);
    }
    place_buttons();
}

void third_party_app_panel_c::place_buttons()
{
    btn_setup->move(button_place);
    btn_remove->move(button_place);
}

void third_party_app_panel_c::retranslate(u16)
{
    third_party_app_function_i *shown = app();
    if (shown && !shown->is_installed()) {
        btn_setup->setText(shown->name() + QLatin1Char(' ') + get_translated_text(text_download));
        return;
    }
    btn_setup->setText(get_translated_text(text_setup));
    btn_remove->setText(get_translated_text(text_remove));
}

void third_party_app_panel_c::relayout()
{
    const QFontMetrics metrics(btn_setup->font());
    btn_setup->setFixedWidth(metrics.horizontalAdvance(btn_setup->text()) + setup_padding);
    btn_remove->setFixedWidth(metrics.horizontalAdvance(btn_remove->text()) + remove_padding);
}

void third_party_app_panel_c::set_background_hidden(bool hidden)
{
    m_background_hidden = hidden;
    if (isVisible())
        repaint();
}

void third_party_app_panel_c::on_btn_setup_clicked()
{
    third_party_app_function_i *shown = app();
    if (!shown)
        return;
    if (m_owner)
        m_owner->app_panel_clicked(m_app_id);
    if (shown->is_installed()) {
        shown->open_setup(0);
        return;
    }
    auto *usage = query<generic_usage_i>(shown);
    QByteArray answer;
    if (!usage || !usage->get(QStringLiteral("Website"), answer))
        return;
    byte_reader reader(answer);
    const auto site = reader.string();
    const QUrl address(site.value_or(QString()), QUrl::StrictMode);
    if (is_web_address(address))
        QDesktopServices::openUrl(address);
    else
        log_line(QStringLiteral("An app's web site is not a web address: ") + address.toString());
}

void third_party_app_panel_c::on_btn_remove_clicked()
{
    if (third_party_app_function_i *shown = app())
        shown->open_setup(1);
}

void third_party_app_panel_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id != MSG_APP_CONNECTED && msg_id != MSG_APP_STATE_CHANGED)
        return;
    byte_reader reader(payload);
    const quint16 id = reader.u16().value_or(0);
    if (id == quint16(m_app_id))
        refresh_buttons();
}

bool third_party_app_panel_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == wg_main) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (m_owner)
                m_owner->app_panel_clicked(m_app_id);
            break;
        case QEvent::Paint:
            if (!m_background_hidden)
                paint_background();
            break;
        case QEvent::Enter:
            run_value_animation(m_alpha_animation, m_background_alpha, hover_alpha);
            break;
        case QEvent::Leave:
            run_value_animation(m_alpha_animation, m_background_alpha, rest_alpha);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void third_party_app_panel_c::paint_background()
{
    QPainter painter(wg_main);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(wg_main->rect()), 6, 6);
    const double w = wg_main->width();
    QRadialGradient gradient(QPointF(w / 2, wg_main->height()), w / 2);
    gradient.setColorAt(0, QColor(32, 39, 49, m_background_alpha));
    gradient.setColorAt(1, QColor(22, 25, 31, m_background_alpha));
    painter.fillPath(path, gradient);
}

void third_party_app_panel_c::resizeEvent(QResizeEvent *event)
{
    place_buttons();
    QWidget::resizeEvent(event);
}

void third_party_app_panel_c::showEvent(QShowEvent *event)
{
    place_buttons();
    QWidget::showEvent(event);
}
