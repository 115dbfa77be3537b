#include "widgets/overlays/progress_pages.h"

#include "widgets/overlays/overlay_kit.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVariantAnimation>

using namespace overlay_kit;

namespace {
// The height of a column of mark, title and description, and the title's offset below the mark.
constexpr int result_height = 174;
constexpr int title_offset = 88;
const QString white = QStringLiteral("color: rgba(255, 255, 255, 255);");

void add_labels(progress_page &page, const char *title, const char *description, const QString &title_text,
                const QString &description_text)
{
    page.title = make_label(page.page, QLatin1String(title), white, Qt::AlignCenter, title_text);
    page.description =
        make_label(page.page, QLatin1String(description), description_style, Qt::AlignCenter, description_text);
}
} // namespace

turning_picture_c::turning_picture_c(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wg_rotate"));
    setFixedSize(48, 48);
}

void turning_picture_c::start()
{
    if (!m_turn)
        m_turn = make_turn_animation(this, this, m_angle);
    m_turn->start();
}

void turning_picture_c::stop()
{
    if (m_turn)
        m_turn->stop();
}

void turning_picture_c::paintEvent(QPaintEvent *)
{
    paint_turned_picture(this, m_angle);
}

void progress_page::place(int width, int top, int gap) const
{
    mark->move((width - mark->width()) / 2, top);
    title->setGeometry(0, top + title_offset, width, 30);
    description->setGeometry(0, top + title_offset + gap, width, 36);
}

progress_pages_c::progress_pages_c(QWidget *form, QSize card, QWidget *start, const texts &initial,
                                   const QList<QWidget *> &middle)
    : m_start(start)
{
    m_content = make_panel(form, QStringLiteral("wg_content"));
    m_content->setFixedSize(card);
    m_pages = make_page_stack(m_content);
    m_pages->setGeometry(0, 0, card.width(), card.height());
    m_processing.page = make_panel(nullptr, QStringLiteral("tab_processing"));
    m_final.page = make_panel(nullptr, QStringLiteral("tab_final"));
    m_pages->addWidget(m_start);
    m_pages->addWidget(m_processing.page);
    for (QWidget *page : middle)
        m_pages->addWidget(page);
    m_pages->addWidget(m_final.page);

    m_turning = new turning_picture_c(m_processing.page);
    m_processing.mark = m_turning;
    m_final.mark = make_success_mark(m_final.page);
    add_labels(m_processing, "lb_process_title", "lb_process_description", initial.processing_title,
               initial.processing_description);
    add_labels(m_final, "lb_finish_title", "lb_finish_description", initial.final_title, initial.final_description);
}

void progress_pages_c::place(int processing_height, int processing_gap) const
{
    const int w = m_pages->width();
    const int h = m_pages->height();
    m_processing.place(w, (h - processing_height) / 2, processing_gap);
    m_final.place(w, (h - result_height) / 2);
}
