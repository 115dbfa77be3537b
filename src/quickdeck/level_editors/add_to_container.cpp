#include "quickdeck/level_editors/add_to_container.h"

#include <QGridLayout>
#include <QWidget>

void add_to_container(QWidget *container, QWidget *child)
{
    if (!container || !child)
        return;
    auto *grid = qobject_cast<QGridLayout *>(container->layout());
    if (!grid) {
        delete container->layout();
        grid = new QGridLayout(container);
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    if (grid->indexOf(child) < 0)
        grid->addWidget(child, 0, 0);
}
