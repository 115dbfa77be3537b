#include "widgets/overlays/cover_page.h"

#include "shared/kernel_interfaces.h"

#include <QDataStream>
#include <QEvent>
#include <QRegion>

namespace {
const QString control_buttons_key = QStringLiteral("ControlButtonsGeometry");
}

cover_page_c::cover_page_c(QWidget *page) : QObject(page), m_page(page) {}

cover_page_c::~cover_page_c()
{
    if (m_content)
        m_content->removeEventFilter(this);
}

bool cover_page_c::cover()
{
    auto *window = kernel_part<main_widget_owner_i>();
    QWidget *content = window ? window->main_widget() : nullptr;
    if (!content) {
        m_page->hide();
        return false;
    }
    if (m_content != content) {
        if (m_content)
            m_content->removeEventFilter(this);
        m_content = content;
        m_content->installEventFilter(this);
    }
    if (m_page->parentWidget() != content)
        m_page->setParent(content);
    follow();
    m_page->show();
    m_page->raise();
    return true;
}

void cover_page_c::uncover()
{
    // The page stays a hidden child of the content while the window lives: taking a styled tree
    // out of a window and putting it back restyles every widget in it. It leaves when the content
    // is hidden, as its window closes (see eventFilter).
    m_page->hide();
}

void cover_page_c::leave_window()
{
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = nullptr;
    m_page->setParent(nullptr);
}

void cover_page_c::follow()
{
    if (auto *window = kernel_part<main_widget_owner_i>())
        m_page->setGeometry(window->main_widget_rect());
    apply_mask();
}

void cover_page_c::apply_mask()
{
    auto *kernel = kernel_part<generic_usage_i>();
    QByteArray answer;
    if (!kernel || !kernel->get(control_buttons_key, answer))
        return;
    QDataStream stream(answer);
    QRect controls;
    stream >> controls;
    if (stream.status() != QDataStream::Ok)
        return;
    // The buttons' rectangle is in the coordinates of the page's geometry.
    QRegion visible(m_page->geometry());
    visible -= controls;
    m_page->setMask(visible.translated(-m_page->pos()));
}

bool cover_page_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize && m_page->isVisible())
        follow();
    // The window goes away hidden: an uncovered page leaves it first, so as not to go with it.
    if (watched == m_content && event->type() == QEvent::Hide && m_page->isHidden())
        leave_window();
    return QObject::eventFilter(watched, event);
}
