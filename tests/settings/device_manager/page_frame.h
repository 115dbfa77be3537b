#pragma once
// The settings window's dark content area, at the size that it gives the device manager's page.
#include <QWidget>

class page_frame : public QWidget {
public:
    page_frame()
    {
        setObjectName(QStringLiteral("frame"));
        setStyleSheet(QStringLiteral("QWidget#frame{background-color: rgb(18, 21, 26);}"));
        resize(1049, 1100);
    }
};
