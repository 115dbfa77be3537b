#include "settings/help/file_fm.h"
#include "settings/help/file_upload_fm.h"

#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_fade_button.h"

#include <QFileInfo>
#include <QLabel>

file_fm_c::file_fm_c(file_upload_fm_c *owner, QWidget *parent) : QWidget(parent), m_owner(owner)
{
    setFixedHeight(40);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("wg_file_content"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setStyleSheet(
        QStringLiteral("QWidget#wg_file_content{background:rgba(255,255,255,8);border-radius:1px;}"));
    auto *icon = new QWidget(m_content);
    icon->setObjectName(QStringLiteral("wg_icon"));
    icon->setAttribute(Qt::WA_StyledBackground);
    icon->setGeometry(8, 8, 24, 24);
    icon->setStyleSheet(
        QStringLiteral("QWidget#wg_icon{background-image:url(:/resource/graphic/icons/File-Uploaded.png);}"));
    m_name = new QLabel(m_content);
    m_name->setObjectName(QStringLiteral("lb_file_name"));
    m_name->setGeometry(40, 0, 311, 40);
    m_name->setStyleSheet(QStringLiteral("color:rgba(255,255,255,153);"));
    m_remove = new zorvik_fade_button_c(m_content);
    m_remove->setObjectName(QStringLiteral("btn_remove"));
    m_remove->setFixedSize(24, 24);
    const QPixmap cross = kit::picture(QStringLiteral(":/resource/graphic/icons/cross.png"));
    m_remove->set_normal_pixmap(cross);
    m_remove->set_hover_pixmap(cross);
    m_remove->set_press_pixmap(cross);
    m_remove->move(0, 8);
    connect(m_remove, &QAbstractButton::clicked, this, &file_fm_c::on_btn_remove_clicked);
}

void file_fm_c::set_file_path(const QString &path)
{
    m_path = path;
    m_name->setText(QFileInfo(path).fileName());
    m_name->setFont(font());
}

void file_fm_c::on_btn_remove_clicked()
{
    if (m_owner)
        m_owner->request_remove(m_path);
}

void file_fm_c::place_remove_button()
{
    m_content->setGeometry(rect());
    m_remove->move(m_content->width() - 32, m_remove->y());
}

void file_fm_c::resizeEvent(QResizeEvent *event)
{
    place_remove_button();
    QWidget::resizeEvent(event);
}

void file_fm_c::showEvent(QShowEvent *event)
{
    place_remove_button();
    QWidget::showEvent(event);
}
