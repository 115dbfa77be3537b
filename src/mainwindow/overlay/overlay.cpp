#include "mainwindow/overlay/overlay.h"

#include <QCloseEvent>
#include <QDataStream>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {

const QString opacity_key = QStringLiteral("BackgroundOpacity");
constexpr double blur_radius = 4.0;
const QColor gradient_top(18, 21, 26);
const QColor gradient_bottom(0, 0, 0);

} // namespace

overlay_fm_c::overlay_fm_c(std::function<void()> forget, QWidget *parent, QWidget *snapshot_source)
    : QWidget(parent), m_forget(std::move(forget)), m_source(snapshot_source)
{
    setObjectName(QStringLiteral("overlay_fm_c"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    if (parent)
        parent->installEventFilter(this);
}

overlay_fm_c::~overlay_fm_c()
{
    // The forms still here go with the host's children, after this object has stopped being a host.
    for (const auto &form : std::as_const(m_stack))
        if (form)
            disconnect(form, &QObject::destroyed, this, &overlay_fm_c::form_destroyed);
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    tell_owner();
}

void *overlay_fm_c::query_interface(const iid &asked)
{
    if (asked == orvex_overlay_i::id)
        return static_cast<orvex_overlay_i *>(this);
    if (asked == generic_usage_i::id)
        return static_cast<generic_usage_i *>(this);
    return nullptr;
}

void overlay_fm_c::tell_owner()
{
    if (auto forget = std::exchange(m_forget, nullptr))
        forget();
}

QList<QWidget *> overlay_fm_c::stack() const
{
    QList<QWidget *> forms;
    for (const auto &form : m_stack)
        forms.append(form.data());
    return forms;
}

void overlay_fm_c::show_form(QWidget *form, double opacity)
{
    if (!form)
        return;
    setProperty("BackgroundOpacity", opacity);
    form->setParent(this);
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid) {
        grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
    }
    if (grid->indexOf(form) < 0)
        grid->addWidget(form, 0, 0);
    if (!m_stack.isEmpty() && m_stack.last())
        m_stack.last()->hide();
    m_stack.append(form);
    // A form destroyed without being closed would leave the content dark: the next one shows.
    connect(form, &QObject::destroyed, this, &overlay_fm_c::form_destroyed, Qt::UniqueConnection);
    form->show();
    if (m_stack.size() == 1) {
        show();
        raise();
    }
}

void overlay_fm_c::close_form(QWidget *form)
{
    if (m_stack.isEmpty() || !form || m_stack.last() != form)
        return;
    if (layout())
        layout()->removeWidget(form);
    m_stack.removeLast();
    disconnect(form, &QObject::destroyed, this, &overlay_fm_c::form_destroyed);
    show_top_or_close();
    form->setParent(nullptr);
    form->close();
}

void overlay_fm_c::show_top_or_close()
{
    while (!m_stack.isEmpty() && !m_stack.last())
        m_stack.removeLast();
    if (!m_stack.isEmpty())
        m_stack.last()->show();
    else
        close();
}

void overlay_fm_c::form_destroyed()
{
    // The guards read null once the destruction has finished.
    QTimer::singleShot(0, this, &overlay_fm_c::show_top_or_close);
}

bool overlay_fm_c::get(QString key, QByteArray &out)
{
    if (key != opacity_key)
        return false;
    QDataStream stream(&out, QIODevice::ReadWrite);
    stream << m_opacity;
    return true;
}

bool overlay_fm_c::set(QString key, QByteArray in)
{
    if (key != opacity_key)
        return false;
    QDataStream stream(&in, QIODevice::ReadOnly);
    double opacity = m_opacity;
    stream >> opacity;
    if (stream.status() == QDataStream::Ok)
        m_opacity = opacity;
    if (isVisible())
        repaint();
    return true;
}

QImage overlay_fm_c::blur_image(const QImage &image)
{
    if (image.isNull())
        return {};
    QGraphicsScene scene;
    QGraphicsPixmapItem item;
    item.setPixmap(QPixmap::fromImage(image));
    auto *blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(blur_radius);
    blur->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
    item.setGraphicsEffect(blur);
    scene.addItem(&item);
    QImage result(image.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    scene.render(&painter, QRectF(), QRectF(0, 0, image.width(), image.height()), Qt::KeepAspectRatio);
    painter.end();
    scene.removeItem(&item);
    return result;
}

void overlay_fm_c::update_background()
{
    if (!isVisible())
        return;
    if (m_source) {
        QImage picture(m_source->size(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        m_source->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        m_background = blur_image(picture);
    }
    if (parentWidget())
        setGeometry(QRect(geometry().topLeft(), parentWidget()->size()));
}

bool overlay_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        update_background();
    return QWidget::eventFilter(watched, event);
}

void overlay_fm_c::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    update_background();
}

void overlay_fm_c::closeEvent(QCloseEvent *event)
{
    tell_owner();
    QWidget::closeEvent(event);
}

void overlay_fm_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
    const int alpha = static_cast<int>(m_opacity * 255);
    QLinearGradient gradient(0, 0, 0, m_background.height());
    QColor top = gradient_top, bottom = gradient_bottom;
    top.setAlpha(alpha);
    bottom.setAlpha(alpha);
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    painter.fillRect(m_background.rect(), gradient);
}
