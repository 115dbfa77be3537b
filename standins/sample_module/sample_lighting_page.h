#pragma once
// The sample module's lighting page: the effect of each zone in each mode (or none), its colour,
// speed and brightness, and the device's LEDs as they are lit now.
#include <QWidget>

class QComboBox;
class QSlider;
class QButtonGroup;
class sample_lighting_c;

/// The device's LEDs as the latest frame lights them.
class led_preview_c : public QWidget {
public:
    explicit led_preview_c(sample_lighting_c *lighting, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {360, 150}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    sample_lighting_c *m_lighting;
};

class sample_lighting_page_c : public QWidget {
public:
    sample_lighting_page_c(sample_lighting_c *lighting, const QString &device_name, QWidget *parent = nullptr);
    ~sample_lighting_page_c() override;

private:
    void show_choice();
    void store_choice();
    QWidget *colour_row();

    sample_lighting_c *m_lighting;
    QComboBox *m_mode = nullptr;
    QComboBox *m_zone = nullptr;
    QComboBox *m_effect = nullptr;
    QButtonGroup *m_colours = nullptr;
    QSlider *m_speed = nullptr;
    QSlider *m_brightness = nullptr;
    led_preview_c *m_preview = nullptr;
    bool m_showing = false;
};
