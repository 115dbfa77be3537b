#pragma once
// The saved colours as one view shows them: the swatches it owns, loaded from the file (or the
// palette when the file holds fewer than its fourteen places), drawn and hit-tested in one way
// for every view, and reloaded when another view saves.
#include "quickdeck/colors/saved_colors_file.h"
#include "shared/framework.h"

#include <QList>
#include <QPoint>
#include <functional>

class QPainter;
class QWidget;
class saved_color_c;

class saved_color_store_c : public msg_observer_i {
public:
    /// `view` draws the swatches; `reloaded` runs after another view's save reloaded them.
    saved_color_store_c(QWidget *view, std::function<void()> reloaded);
    ~saved_color_store_c() override;
    saved_color_store_c(const saved_color_store_c &) = delete;
    saved_color_store_c &operator=(const saved_color_store_c &) = delete;

    void *query_interface(const iid &asked) override;
    void release() override {}
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    const QList<saved_color_c *> &swatches() const { return m_swatches; }
    qsizetype size() const { return m_swatches.size(); }
    saved_color_c *at(qsizetype i) const { return m_swatches.value(i); }
    /// The first swatch whose square holds the point, or -1.
    int index_at(const QPoint &point) const;

    void load_saved_colors();
    /// Writes the list and tells the other views; they reload, this one keeps its swatches.
    void save_saved_colors();
    saved_color_c *append(const QColor &color, int brightness);
    void remove(qsizetype i);
    /// The identity that the save message carries.
    qint64 identity() const { return qint64(reinterpret_cast<quintptr>(this)); }

    /// Every swatch, dimmed by `alpha_factor`.
    void paint(QPainter &painter, double alpha_factor = 1.0) const;

private:
    void clear();

    QWidget *m_view;
    std::function<void()> m_reloaded;
    QList<saved_color_c *> m_swatches;
};
