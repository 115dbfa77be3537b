#include "quickdeck/editors/editor_frame.h"

#include "widgets/lists/zorvik_scrollbar.h"

#include <QGridLayout>
#include <QScrollArea>

QScrollArea *make_editor_scroll_area(QWidget *parent, QWidget *&contents)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setVerticalScrollBar(new zorvik_scrollbar_c(area));
    area->setStyleSheet(QStringLiteral("QScrollArea{background: transparent;}"));
    contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setStyleSheet(QStringLiteral("#scrollAreaWidgetContents{background: transparent;}"));
    area->setWidget(contents);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

QGridLayout *make_editor_center(QWidget *editor, double centre_y, double focus_y)
{
    editor->setStyleSheet(QStringLiteral("#%1{background: transparent;}").arg(editor->objectName()));
    auto *outer = new QGridLayout(editor);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *center = new QWidget(editor);
    center->setObjectName(QStringLiteral("wg_center"));
    center->setAttribute(Qt::WA_StyledBackground);
    center->setStyleSheet(QStringLiteral("#wg_center{border-radius: 6px; background: qradialgradient(cx:0.5, cy:%1, "
                                         "radius:1, fx:0.5, fy:%2, stop:0 rgba(32, 39, 49, 255), "
                                         "stop:1 rgba(24, 28, 34, 255));}")
                              .arg(centre_y)
                              .arg(focus_y));
    outer->addWidget(center, 0, 0);
    auto *grid = new QGridLayout(center);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return grid;
}
