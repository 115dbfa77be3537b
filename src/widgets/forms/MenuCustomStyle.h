#pragma once
// The context menu's style: the application's kind of style with 24-pixel entry icons.
#include <QProxyStyle>

class MenuCustomStyle : public QProxyStyle {
    Q_OBJECT

public:
    /// Builds its own base style of the application's kind (a proxy owns its base style).
    MenuCustomStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};
