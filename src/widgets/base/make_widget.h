#pragma once
// A plain container widget, named so that the style sheets can reach it.
#include <QAnyStringView>
#include <QWidget>

inline QWidget *make_widget(QWidget *parent, QAnyStringView name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    return widget;
}
