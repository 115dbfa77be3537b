#include "quickdeck/editors/editor_scroll_area.h"

#include "widgets/lists/zorvik_scrollbar.h"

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
