#pragma once
// The device keys that a Quickdeck function is bound to, one key tile for each device whose module
// can take the function; a tile opens its device's page. Tiles that fill a row wrap into the next,
// and the area grows with them.
#include <QList>
#include <QWidget>

class key_container_c;

class bound_keys_fm_c : public QWidget {
    Q_OBJECT

public:
    explicit bound_keys_fm_c(QWidget *parent = nullptr);

    /// Asks the loaded device modules again for the function's keys.
    void set_function_id(int function_id);
    /// Places the tiles and sets the area's height to hold them.
    void layout_key_containers();

    /// The name of a key by its code (a HID keyboard usage).
    static QString key_name(quint8 code);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void open_device_page();

    int m_function_id = 0;
    QList<key_container_c *> m_keys;
};
