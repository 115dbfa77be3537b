#include "settings/device_manager/device_context_menu_fm.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "widgets/base/paint_kit.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

namespace {

constexpr u32 text_connection = 46;
constexpr u32 text_battery_status = 44;
constexpr int popup_width = 320;
constexpr int row_height = 18;
constexpr int gap = 16;

const QString connection_pictures[] = {
    QStringLiteral("://resource/graphic/icons/connection/usb.png"),
    QStringLiteral("://resource/graphic/icons/connection/dongle.png"),
    QStringLiteral("://resource/graphic/icons/connection/wifi.png"),
    QStringLiteral("://resource/graphic/icons/connection/bluetooth.png"),
};

const QString bar_style = QStringLiteral(
    "QProgressBar{border:none; background-color: rgba(255, 255, 255, 64);}            QProgressBar::chunk "
    "{border:none; background-color: rgba(%1, %2, %3, 255);            }");

QLabel *make_label(QWidget *parent, const QString &name, const QString &style, const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    label->setText(text);
    return label;
}

int advance(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

device_context_menu_fm_c::device_context_menu_fm_c(QWidget *parent) : QWidget(parent)
{
    build();
    add_text_item(m_connection, QStringLiteral("KELVANE"), 14, 0.05);
    add_text_item(m_connect_name, QStringLiteral("KELVANE Light"), 14, 0.05);
    if (kernel_part<interface_i>())
        attach_to_kernel();
}

void device_context_menu_fm_c::build()
{
    setObjectName(QStringLiteral("device_context_menu_fm_c"));
    setWindowTitle(QStringLiteral("Form"));
    resize(252, 252);
    setStyleSheet(QStringLiteral("QWidget#device_context_menu_fm_c{\nbackground:transparent;\n}"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("wg_content"));
    grid->addWidget(m_content, 0, 0);

    m_connection = make_label(m_content, QStringLiteral("lb_connection"),
                              QStringLiteral("QWidget#lb_connection{\n\tcolor: rgb(255, 255, 255);\n}"),
                              QStringLiteral("CONNECTION"));
    m_connection->setGeometry(0, 0, 191, 24);
    m_connection->setFixedHeight(24);
    m_connection_icon = make_label(m_content, QStringLiteral("lb_connection_icon"), {}, {});
    m_connection_icon->setGeometry(230, 0, 24, 24);
    m_connection_icon->setFixedSize(24, 24);
    m_connection_icon->setPixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/connection/usb.png")));
    m_connect_name =
        make_label(m_content, QStringLiteral("lb_connect_name"),
                   QStringLiteral("QWidget#lb_connect_name{\n\tcolor: rgb(255, 255, 255);\n}"), QStringLiteral("USB"));
    m_connect_name->setGeometry(170, 0, 60, 24);
    m_connect_name->setFixedSize(60, 24);
    m_connect_name->setAlignment(Qt::AlignCenter);

    m_battery = new QWidget(m_content);
    m_battery->setObjectName(QStringLiteral("wg_battery"));
    m_battery->setGeometry(0, 50, 252, 54);
    m_battery->setFixedHeight(54);
    m_bar = new QProgressBar(m_battery);
    m_bar->setObjectName(QStringLiteral("bar_battery"));
    m_bar->setGeometry(0, 0, 252, 2);
    m_bar->setMaximum(100);
    m_bar->setValue(90);
    m_bar->setTextVisible(false);
    m_bar->setStyleSheet(bar_style.arg(253).arg(254).arg(62));
    m_mask = new QWidget(m_battery);
    m_mask->setObjectName(QStringLiteral("wg_mask"));
    m_mask->setGeometry(0, 0, 41, 2);
    m_mask->setStyleSheet(QStringLiteral(
        "background: qlineargradient(spread:pad, x1:0.552, y1:0.545455, x2:0, y2:0.539773, stop:0 rgba(32, 39, "
        "49, 0), stop:1 rgba(32, 39, 49, 255));"));
    m_battery_lb_mask = new QWidget(m_battery);
    m_battery_lb_mask->setObjectName(QStringLiteral("wg_battery_lb_mask"));
    m_battery_lb_mask->setGeometry(0, 2, 252, 52);
    m_battery_lb_mask->setStyleSheet(QStringLiteral(
        "QWidget#wg_battery_lb_mask{background: qlineargradient(spread:pad, x1:0.552, y1:0.545455, x2:0, "
        "y2:0.539773, stop:0 rgba(255, 255, 255, 13), stop:1 rgba(255, 255, 255, 0));}"));
    auto *battery_grid = new QGridLayout(m_battery_lb_mask);
    battery_grid->setObjectName(QStringLiteral("gridLayout_2"));
    battery_grid->setContentsMargins(24, 0, 24, 0);
    m_battery_status =
        make_label(m_battery_lb_mask, QStringLiteral("lb_battery_status"),
                   QStringLiteral("QLabel{\n\tcolor: rgba(255, 255, 255, 153);\n}"), QStringLiteral("BATTERY STATUS"));
    m_battery_level =
        make_label(m_battery_lb_mask, QStringLiteral("lb_battery_level"),
                   QStringLiteral("QWidget#lb_battery_level{\n\tcolor: rgb(255, 255, 255);\n}"), QStringLiteral("50%"));
    m_battery_level->setFixedWidth(60);
    m_battery_level->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    battery_grid->addWidget(m_battery_status, 0, 0);
    battery_grid->addWidget(m_battery_level, 0, 1);
    m_content->setStyleSheet(QStringLiteral("QWidget#wg_content{background:transparent;}"));
}

module_ui_i *device_context_menu_fm_c::module_ui() const
{
    auto *modules = service<module_mgr_i>();
    return query<module_ui_i>(modules ? modules->find_module(m_type) : nullptr);
}

void device_context_menu_fm_c::fill(u16 type)
{
    m_type = type;
    module_ui_i *ui = module_ui();
    if (!ui)
        return;
    ui->connection_name(m_connection_name);
    m_connect_name->setText(m_connection_name);
    const int kind = ui->connection_kind();
    m_connection_icon->setPixmap(
        kind >= 0 && kind < int(std::size(connection_pictures)) ? kit::picture(connection_pictures[kind]) : QPixmap());

    int height = m_connection->height() + 48;
    const bool battery = ui->has_battery();
    m_battery->setVisible(battery);
    if (battery) {
        const int level = ui->battery_level();
        m_bar->setValue(level);
        m_battery_level->setText(QStringLiteral("%1%").arg(level));
        add_text_item(m_battery_status, QStringLiteral("KELVANE Light"), 14, 0.05);
        add_text_item(m_battery_level, QStringLiteral("KELVANE Light"), 14, 0.05);
        height += gap + m_battery->height();
    }

    QList<module_info_row> rows;
    ui->info_rows(rows);
    for (const module_info_row &row : std::as_const(rows)) {
        auto *name = make_label(m_content, {}, QStringLiteral("QLabel{color: rgba(255, 255, 255, 153);}"), row.name);
        auto *value = make_label(m_content, {}, QStringLiteral("QLabel{color: rgba(255, 255, 255, 255);}"), row.value);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        add_text_item(name, QStringLiteral("KELVANE Light"), 14, 0.05);
        add_text_item(value, QStringLiteral("KELVANE Light"), 14, 0.05);
        name->setGeometry(0, height, 240, row_height);
        value->setGeometry(240, height, 240, row_height);
        height += gap + name->height();
        m_rows.append(qMakePair(name, value));
    }
    setFixedSize(popup_width, height + 5);
    relayout();
    if (kernel_part<interface_i>())
        attach_to_kernel();
}

void device_context_menu_fm_c::relayout()
{
    module_ui_i *ui = module_ui();
    if (!ui)
        return;
    const QFont font = m_connection->font();
    const int w = width();
    m_connection_icon->setGeometry(w - 48, 24, 24, 24);
    if (m_connection_icon->isHidden()) {
        m_connect_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_connect_name->setGeometry(w - 84, 24, 60, 24);
    } else {
        const int text = advance(font, m_connect_name->text());
        const int icon = m_connection_icon->width();
        if (text > 70) {
            m_connect_name->setGeometry(w - 104 - icon, 24, 60, 24);
            m_connect_name->setFixedWidth(text);
        } else {
            m_connect_name->setGeometry(w - 84 - icon, 24, 60, 24);
        }
    }
    m_connection->setGeometry(24, 24, advance(font, m_connection->text()), 24);
    int y = m_connection->geometry().bottom() + 1 + 24;
    if (ui->has_battery()) {
        m_battery->setGeometry(0, y, w, 54);
        m_bar->setGeometry(0, 0, w, 2);
        m_mask->setGeometry(0, 0, 40, 2);
        m_battery_lb_mask->setGeometry(0, m_mask->geometry().bottom() + 1, w, 52);
        y = m_battery->geometry().bottom() + 1 + gap;
    }
    for (const auto &[name, value] : std::as_const(m_rows)) {
        const int value_width = advance(font, value->text());
        value->setGeometry(w - 24 - value_width, y, value_width, row_height);
        name->setGeometry(24, y, advance(font, name->text()), row_height);
        y += name->height() + gap;
    }
}

void device_context_menu_fm_c::retranslate(u16)
{
    m_connection->setText(get_translated_text(text_connection));
    m_battery_status->setText(get_translated_text(text_battery_status));
    auto *translator = service<translator_mgr_i>();
    m_connect_name->setText(translator ? translator->translate(m_connection_name) : QString());
    module_ui_i *ui = module_ui();
    if (!ui)
        return;
    QList<module_info_row> rows;
    ui->info_rows(rows);
    for (qsizetype i = 0; i < std::min(rows.size(), m_rows.size()); ++i) {
        m_rows[i].first->setText(rows[i].name);
        m_rows[i].second->setText(rows[i].value);
    }
}

QColor device_context_menu_fm_c::battery_color(int level, bool charging)
{
    if (charging)
        return QColor(161, 255, 251);
    if (level > 50)
        return QColor(0, 255, 116);
    if (level > 25)
        return QColor(253, 254, 62);
    return QColor(255, 68, 131);
}

void device_context_menu_fm_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void device_context_menu_fm_c::showEvent(QShowEvent *event)
{
    if (module_ui_i *ui = module_ui(); ui && ui->has_battery()) {
        const QColor colour = battery_color(ui->battery_level(), ui->is_charging());
        m_bar->setStyleSheet(bar_style.arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    }
    QWidget::showEvent(event);
}
