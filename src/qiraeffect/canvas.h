#pragma once
// The frame that the layers compose: columns of rows of colours, indexed [x][y].
#include "qira_color.h"

#include <QList>

using qira_canvas = QList<QList<QiraColor>>;

constexpr int canvas_columns = 48;
constexpr int canvas_rows = 27;
