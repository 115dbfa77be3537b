#include "settings/help/file_upload_fm.h"
#include "settings/help/file_fm.h"
#include "settings/help/help_settings_fm.h"

#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "widgets/base/paint_kit.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace {

constexpr int drop_height = 100;
constexpr int row_gap = 10;
constexpr int row_height = 40;
const QStringList accepted_suffixes = {
    QStringLiteral("jpeg"), QStringLiteral("jpg"),  QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("tif"),
    QStringLiteral("bmp"),  QStringLiteral("docx"), QStringLiteral("txt"), QStringLiteral("pdf"), QStringLiteral("zip"),
    QStringLiteral("rar"),  QStringLiteral("7z"),   QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("doc"),
    QStringLiteral("avi"),  QStringLiteral("mkv"),  QStringLiteral("wmv"),
};

QColor white(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

file_upload_fm_c::file_upload_fm_c(help_settings_fm_c *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner),
      m_upload_icon(kit::picture(QStringLiteral(":/resource/graphic/icons/File-Upload_48px.png")).toImage()),
      m_hint(QStringLiteral("Drag and drop,\nor browse your files.")), m_colours{white(64), white(153), white(64),
                                                                                 white(0)}
{
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("wg_content"));
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content, 0, 0);
    auto *layout = new QGridLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_drop_area = new QWidget(m_content);
    m_drop_area->setObjectName(QStringLiteral("wg_drop_area"));
    m_drop_area->setFixedHeight(drop_height);
    m_drop_area->setAcceptDrops(true);
    m_drop_area->setMouseTracking(true);
    m_drop_area->setAttribute(Qt::WA_Hover);
    m_drop_area->installEventFilter(this);
    layout->addWidget(m_drop_area, 0, 0);
    m_file_list = new QWidget(m_content);
    m_file_list->setObjectName(QStringLiteral("wg_file_list"));
    layout->addWidget(m_file_list, 1, 0);

    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(200);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (!isVisible())
            return;
        const double t = value.toDouble();
        m_colours = {mix(m_from.border, m_to.border, t), mix(m_from.text, m_to.text, t), mix(m_from.icon, m_to.icon, t),
                     mix(m_from.fill, m_to.fill, t)};
        m_drop_area->update();
    });

    add_text_item(this, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_drop_area, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
    rebuild_rows();
}

file_upload_fm_c::~file_upload_fm_c() = default;

void file_upload_fm_c::retranslate(u16)
{
    m_hint = get_translated_text(222);
    m_drop_area->update();
}

QStringList file_upload_fm_c::file_paths() const
{
    QStringList paths;
    for (const entry &item : m_entries)
        paths.append(item.path);
    return paths;
}

QList<file_fm_c *> file_upload_fm_c::rows() const
{
    QList<file_fm_c *> list;
    for (const entry &item : m_entries)
        if (item.row)
            list.append(item.row);
    return list;
}

void file_upload_fm_c::add_files(const QStringList &paths)
{
    for (const QString &path : paths) {
        const bool known =
            std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const entry &item) { return item.path == path; });
        if (!known)
            m_entries.append({path, nullptr});
    }
    rebuild_rows();
}

void file_upload_fm_c::request_remove(const QString &path)
{
    QCoreApplication::postEvent(this, new custom_event_c(remove_event, make_payload(path)));
}

void file_upload_fm_c::customEvent(QEvent *event)
{
    if (int(event->type()) != remove_event)
        return;
    QString path;
    const QByteArray payload = static_cast<custom_event_c *>(event)->payload().toByteArray();
    QDataStream stream(payload);
    stream >> path;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].path != path)
            continue;
        delete m_entries[i].row;
        m_entries.removeAt(i);
        break;
    }
    rebuild_rows();
}

void file_upload_fm_c::rebuild_rows()
{
    int height = drop_height;
    if (m_entries.isEmpty()) {
        m_file_list->hide();
    } else {
        m_file_list->show();
        m_file_list->setFixedHeight(int(m_entries.size()) * (row_height + row_gap) + row_gap);
        int y = row_gap;
        for (entry &item : m_entries) {
            if (!item.row) {
                item.row = new file_fm_c(this, m_file_list);
                item.row->setFont(font());
                item.row->set_file_path(item.path);
                item.row->show();
            }
            item.row->setGeometry(0, y, m_file_list->width(), row_height);
            y += item.row->height() + row_gap;
        }
        height += m_file_list->height();
    }
    m_content->setFixedHeight(height);
    setFixedHeight(height);
    if (parentWidget())
        parentWidget()->setFixedHeight(height);
    if (m_owner)
        m_owner->adjust_heights(false);
}

bool file_upload_fm_c::accepts_urls(const QList<QUrl> &urls) const
{
    return std::all_of(urls.cbegin(), urls.cend(), [](const QUrl &url) {
        const QFileInfo file(url.toLocalFile());
        return url.isLocalFile() && file.isFile() && accepted_suffixes.contains(file.suffix()) &&
               file.size() <= max_file_size;
    });
}

bool file_upload_fm_c::accepts_drop(const QList<QUrl> &urls) const
{
    return !urls.isEmpty() && accepts_urls(urls) && m_entries.size() + urls.size() <= max_file_count;
}

void file_upload_fm_c::fade_to(const colours &target)
{
    m_fade->stop();
    m_from = m_colours;
    m_to = target;
    m_fade->start();
}

void file_upload_fm_c::choose_files()
{
    // The form may go while the dialog runs, and takes the dialog with it: neither is touched then.
    QPointer<file_upload_fm_c> guard(this);
    QPointer<QFileDialog> dialog = new QFileDialog(this);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setNameFilters({QStringLiteral("Image files (*.jpeg *.jpg *.png *.gif *.tif *.bmp)"),
                            QStringLiteral("Text files (*.txt *.pdf *.doc *.docx)"),
                            QStringLiteral("Zip files (*.zip *.rar *.7z)"),
                            QStringLiteral("Video files (*.mp4 *.mov *.avi *.mkv *.wmv)")});
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!guard || !dialog)
        return;
    if (accepted)
        add_files(dialog->selectedFiles());
    delete dialog.data();
}

bool file_upload_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_drop_area)
        return QWidget::eventFilter(watched, event);
    static const colours normal{white(64), white(153), white(64), white(0)};
    static const colours hover{white(90), white(255), white(153), white(8)};
    static const colours valid{QColor(161, 255, 251), white(255), white(153), white(8)};
    static const colours invalid{QColor(255, 68, 131), QColor(255, 68, 131), QColor(255, 68, 131), white(0)};
    switch (event->type()) {
    case QEvent::Paint:
        paint_drop_area();
        break;
    case QEvent::Enter:
        fade_to(hover);
        break;
    case QEvent::Leave:
    case QEvent::DragLeave:
        fade_to(normal);
        break;
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        drag->accept();
        const bool ok = drag->mimeData()->hasUrls() && accepts_drop(drag->mimeData()->urls());
        fade_to(ok ? valid : invalid);
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData()->hasUrls() && accepts_drop(drop->mimeData()->urls())) {
            drop->acceptProposedAction();
            QStringList paths;
            for (const QUrl &url : drop->mimeData()->urls())
                paths.append(url.toLocalFile());
            add_files(paths);
        } else {
            drop->ignore();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The dialog runs its own loop, in which the form may go: not from inside this filter.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            QMetaObject::invokeMethod(this, &file_upload_fm_c::choose_files, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void file_upload_fm_c::paint_drop_area()
{
    QPainter painter(m_drop_area);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRect area = m_drop_area->rect().adjusted(2, 1, 0, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colours.fill);
    painter.drawRoundedRect(area, 3, 3);
    QPen pen(m_colours.border, 1);
    pen.setDashPattern({2, 2});
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area.adjusted(0, 0, -1, -1), 3, 3);

    painter.setFont(m_drop_area->font());
    const QRect text_box(0, 0, m_drop_area->width() / 2, m_drop_area->height());
    const QRect measured = painter.fontMetrics().boundingRect(text_box, Qt::TextWordWrap, m_hint);
    QImage icon = m_upload_icon;
    if (!icon.isNull()) {
        QPainter tint(&icon);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(icon.rect(), m_colours.icon);
    }
    const QSize shown = kit::shown_size(icon);
    const int icon_x = (m_drop_area->width() - 12 - shown.width() - measured.width()) / 2;
    painter.drawImage(icon_x, (m_drop_area->height() - shown.height()) / 2, icon);
    painter.setPen(m_colours.text);
    painter.drawText(QRect(icon_x + shown.width() + 12, (m_drop_area->height() - measured.height()) / 2,
                           text_box.width(), measured.height()),
                     Qt::TextWordWrap | Qt::AlignLeft, m_hint);
}
