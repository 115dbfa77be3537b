#include "module_tile.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/services.h"
#include "shared/settings_accessors.h"
#include "widgets/base/paint_kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

const char card_style[] = "QWidget#module_tile_c{background-color: #1A1F26; border-radius: 8px;}";
const char hovered_style[] =
    "QWidget#module_tile_c{background-color: #222933; border-radius: 8px; border: 1px solid #3A4350;}";

/// The picture of a device category of the product database.
QString category_picture(u16 category)
{
    switch (category) {
    case 0:
        return QStringLiteral(":/quillet/tile/mouse.png");
    case 1:
        return QStringLiteral(":/quillet/tile/keyboard.png");
    case 2:
        return QStringLiteral(":/quillet/tile/headset.png");
    default:
        return QStringLiteral(":/quillet/tile/device.png");
    }
}

} // namespace

module_tile_c::module_tile_c()
{
    setObjectName(QStringLiteral("module_tile_c"));
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_Hover);
    setStyleSheet(QLatin1String(card_style));
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(280, 300);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 32);
    grid->setSpacing(16);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("lb_picture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lb_device_name"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    m_name->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    grid->addWidget(m_picture, 0, 0);
    grid->addWidget(m_name, 1, 0);
    grid->setRowStretch(0, 1);
    add_text_item(m_name, QStringLiteral("KELVANE"), 17, 0.05);
    attach_to_kernel();
}

void *module_tile_c::query_interface(const iid &asked)
{
    if (asked == module_tile_i::id)
        return static_cast<module_tile_i *>(this);
    return form_base_c::query_interface(asked);
}

void module_tile_c::init(u16 type, u32)
{
    m_type = type;
    m_picture->setPixmap(kit::picture(category_picture(get_device_category(type))));
    auto *settings = service<settings_tool_i>();
    m_name->setText(settings ? settings->display_name(type, 0).toUpper() : QString());
    apply_text_font(m_name);
}

void module_tile_c::attach_to(QWidget *placeholder)
{
    if (!placeholder)
        return;
    setParent(placeholder);
    if (!placeholder->layout()) {
        auto *grid = new QGridLayout(placeholder);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    placeholder->layout()->addWidget(this);
    show();
}

void module_tile_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        post_message_value(MSG_SHOW_DEVICE_PAGE, qint16(m_type));
    QWidget::mouseReleaseEvent(event);
}

void module_tile_c::enterEvent(QEnterEvent *event)
{
    set_hovered(true);
    QWidget::enterEvent(event);
}

void module_tile_c::leaveEvent(QEvent *event)
{
    set_hovered(false);
    QWidget::leaveEvent(event);
}

void module_tile_c::set_hovered(bool hovered)
{
    setStyleSheet(QLatin1String(hovered ? hovered_style : card_style));
}
