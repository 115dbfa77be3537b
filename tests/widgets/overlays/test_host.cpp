#include "widgets/overlays/test_host.h"

#include <QPainter>
#include <algorithm>

test_host_c::test_host_c(QSize size)
{
    setObjectName(QStringLiteral("test_host"));
    resize(size);
}

void test_host_c::show_form(QWidget *form, double form_opacity)
{
    calls.push_back(QStringLiteral("show ") + form->objectName());
    opacity = form_opacity;
    if (auto *current = top())
        current->hide();
    m_forms.emplace_back(form);
    form->setParent(this);
    form->setGeometry(rect());
    form->show();
    form->raise();
    update();
}

void test_host_c::close_form(QWidget *form)
{
    std::erase_if(m_forms, [](const QPointer<QWidget> &entry) { return entry.isNull(); });
    if (m_forms.empty() || m_forms.back() != form)
        return;
    calls.push_back(QStringLiteral("close ") + form->objectName());
    m_forms.pop_back();
    form->hide();
    form->setParent(nullptr);
    if (auto *current = top())
        current->show();
    update();
}

QWidget *test_host_c::top() const
{
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

void test_host_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(24, 28, 34));
    // Stands for the window's content behind the darkening.
    painter.fillRect(QRect(0, 0, 72, height()), QColor(32, 39, 49));
    if (top())
        painter.fillRect(rect(), QColor(0, 0, 0, int(255 * opacity)));
}

void test_host_c::resizeEvent(QResizeEvent *)
{
    for (auto &form : m_forms)
        if (form)
            form->setGeometry(rect());
}

host_kernel_c::host_kernel_c()
{
    base.install();
    comp_creator()->set_owner(this);
}

host_kernel_c::~host_kernel_c()
{
    host.reset();
    comp_creator()->set_owner(&base);
}

void *host_kernel_c::query_interface(const iid &asked)
{
    if (auto *own = answer_query<orvex_kernel_i>(this, asked))
        return own;
    return base.query_interface(asked);
}

orvex_overlay_i *host_kernel_c::overlay_host(bool create)
{
    if (!host && create) {
        host = std::make_unique<test_host_c>();
        host->show();
    }
    return host.get();
}
