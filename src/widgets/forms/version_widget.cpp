#include "widgets/forms/version_widget.h"

#include <QGridLayout>

namespace {

const char bar_style[] =
    "QWidget#wg_bar{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
    "stop:0 rgba(250, 66, 143, 255), stop:0.030303 rgba(240, 65, 151, 255), stop:0.0564263 rgba(229, 64, 160, 255), "
    "stop:0.0940439 rgba(218, 63, 170, 255), stop:0.126437 rgba(206, 62, 179, 255), "
    "stop:0.165099 rgba(195, 62, 189, 255), stop:0.202717 rgba(183, 61, 199, 255), "
    "stop:0.250784 rgba(171, 60, 209, 255), stop:0.304075 rgba(161, 59, 218, 255), "
    "stop:0.365726 rgba(150, 58, 227, 255), stop:0.450366 rgba(141, 58, 235, 255), "
    "stop:0.505747 rgba(133, 57, 241, 255), stop:0.607106 rgba(126, 57, 247, 255), "
    "stop:0.712644 rgba(121, 56, 251, 255), stop:0.850575 rgba(118, 56, 254, 255), "
    "stop:1 rgba(117, 56, 255, 255));}";

constexpr int row_height = 24;

}

version_widget_c::version_widget_c(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("version_widget_c"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, row_height);
    setMinimumSize(0, row_height);
    setMaximumSize(QWIDGETSIZE_MAX, row_height);
    setStyleSheet(QStringLiteral("QWidget#version_widget_c{\nbackground:transparent;\n}"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("wg_bar"));
    bar->setMinimumSize(3, 0);
    bar->setMaximumSize(3, QWIDGETSIZE_MAX);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QLatin1String(bar_style));
    grid->addWidget(bar, 0, 0);
    m_version = new QWidget(this);
    m_version->setObjectName(QStringLiteral("wg_version"));
    m_version->setStyleSheet(QStringLiteral("QWidget#wg_version{\nbackground:transparent;\n}"));
    grid->addWidget(m_version, 0, 1);
    m_label = new QLabel(m_version);
    m_label->setObjectName(QStringLiteral("lb_version"));
    m_label->setGeometry(12, 0, 53, row_height);
    m_label->setMinimumSize(0, row_height);
    m_label->setMaximumSize(QWIDGETSIZE_MAX, row_height);
    m_label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    m_label->setText(QStringLiteral("TextLabel"));

    auto *band = new QWidget(this);
    band->setGeometry(3, 0, 102, row_height);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 "
                                       "rgba(26, 34, 45, 255), stop:1 rgba(26, 34, 45, 0));"));
    band->lower();
    m_band = band;
    m_label->raise();
    add_text_item(m_label, QStringLiteral("KELVANE"), 12, 0.08);
    attach_to_kernel();
}

version_widget_c::~version_widget_c()
{
    if (m_band)
        m_band->deleteLater();
}

void version_widget_c::set_version_text(const QString &text)
{
    m_label->setText(text);
}
QString version_widget_c::version_text() const
{
    return m_label->text();
}

void version_widget_c::fit_label()
{
    m_label->setGeometry(12, 0, m_version->width(), m_version->height());
}

void version_widget_c::resizeEvent(QResizeEvent *event)
{
    fit_label();
    QWidget::resizeEvent(event);
}

void version_widget_c::showEvent(QShowEvent *event)
{
    fit_label();
    QWidget::showEvent(event);
}
