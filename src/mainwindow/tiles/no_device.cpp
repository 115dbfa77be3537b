#include "mainwindow/tiles/no_device.h"
#include "shared/kernel_access.h"

#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int icon_size = 48;
constexpr float icon_row_factor = 169.0f / 464.0f;

namespace text {
constexpr u32 no_device = 125;
constexpr u32 plug_in = 126;
} // namespace text

} // namespace

no_device_fm_c::no_device_fm_c(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("no_device_fm_c"));
    setWindowTitle(QStringLiteral("Form"));
    resize(686, 511);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *center = new QWidget(this);
    center->setObjectName(QStringLiteral("wg_center"));
    center->setAttribute(Qt::WA_StyledBackground);
    center->setStyleSheet(QStringLiteral("QWidget#wg_center{\n \tbackground-color: #12151A;\n}"));
    grid->addWidget(center, 0, 0);

    m_headline = new QLabel(QStringLiteral("NO DEVICE CONNECTED"), center);
    m_headline->setObjectName(QStringLiteral("lb_no_device"));
    m_headline->setGeometry(80, 350, 491, 29);
    m_headline->setFixedHeight(29);
    m_headline->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    m_headline->setAlignment(Qt::AlignCenter);
    m_hint = new QLabel(QStringLiteral("Please plugin a device or\nconnect with a dongle."), center);
    m_hint->setObjectName(QStringLiteral("lb_please_plugin"));
    m_hint->setGeometry(60, 390, 511, 61);
    m_hint->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 153);"));
    m_hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_warning = make_icon(center, QStringLiteral("wg_warning"),
                          QStringLiteral(":/icons/resource/graphic/icons/warning-m.png"), true);
    m_disconnect = make_icon(center, QStringLiteral("wg_disconnect"),
                             QStringLiteral(":/resource/graphic/icons/connection/usb.png"), true);
    m_arrow = make_icon(center, QStringLiteral("wg_arrow"),
                        QStringLiteral(":/icons/resource/graphic/arrows/arrow-right.png"), false);

    add_text_item(m_headline, QStringLiteral("KELVANE"), 24, 0.05);
    add_text_item(m_hint, QStringLiteral("KELVANE"), 17, 0.05);
    attach_to_kernel();
}

QWidget *no_device_fm_c::make_icon(QWidget *parent, const QString &name, const QString &picture, bool circle)
{
    auto *icon = new QWidget(parent);
    icon->setObjectName(name);
    icon->resize(icon_size, icon_size);
    icon->setAttribute(Qt::WA_StyledBackground);
    QString style =
        QStringLiteral("background-image: url(%1);\nbackground-position:center;\nbackground-repeat:1;").arg(picture);
    if (circle)
        style.prepend(QStringLiteral("background-color: rgba(255, 255, 255, 13);\n"))
            .append(QStringLiteral("\nborder-radius:24px;"));
    icon->setStyleSheet(style);
    return icon;
}

void no_device_fm_c::attach_to(QWidget *container)
{
    if (!container)
        return;
    setParent(container);
    auto *grid = qobject_cast<QGridLayout *>(container->layout());
    if (!grid && !container->layout()) {
        grid = new QGridLayout(container);
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    if (grid && grid->indexOf(this) < 0)
        grid->addWidget(this, 0, 0, -1, -1);
    show();
}

void no_device_fm_c::retranslate(u16)
{
    m_headline->setText(get_translated_text(text::no_device).toUpper());
    m_hint->setText(get_translated_text(text::plug_in));
}

void no_device_fm_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_headline->setFixedWidth(w - 48);
    m_hint->setFixedWidth(w - 48);
    const int x = (w - 48) / 2 - 72;
    const int y = int(float(height()) * icon_row_factor);
    m_warning->move(x, y);
    m_arrow->move(x + icon_size, y);
    m_disconnect->move(x + 2 * icon_size, y);
    m_headline->move(0, y + 88);
    m_hint->move(0, y + 138);
}
