#pragma once
// One group of the library in the export overlay's list: a header row with the group's check box
// and a chevron that folds the group, and a row with a check box for each of its macros.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QPushButton;
class QVariantAnimation;
class zorvik_check_box_c;
class export_macro_overlay_fm_c;

class export_macro_group_c : public QWidget {
    Q_OBJECT

public:
    static constexpr int row_height = 40;

    export_macro_group_c(export_macro_overlay_fm_c *owner, QWidget *parent);

    zorvik_check_box_c *group_box() const { return m_group_box; }
    const QList<zorvik_check_box_c *> &member_boxes() const { return m_members; }
    QString group_name() const;
    void set_group_name(const QString &name);
    /// A name that the group lists already is ignored.
    void add_member(const QString &name);
    void set_expanded(bool expanded, bool animated);
    bool is_expanded() const { return m_expanded; }
    double arrow_angle() const { return m_angle; }
    void relayout();
    void recolour_check_box(zorvik_check_box_c *box);
    bool any_member_checked() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void btn_arrow_clicked(bool checked);
    void group_ckb_toggled(bool checked);
    void member_ckb_toggled(bool checked);

private:
    zorvik_check_box_c *make_box(const QString &name);

    export_macro_overlay_fm_c *m_owner;
    bool m_expanded = true;
    double m_angle = 180.0;
    QPixmap m_chevron;
    QColor m_arrow_colour{255, 255, 255, 255};
    QPushButton *m_arrow = nullptr;
    QVariantAnimation *m_angle_animation = nullptr;
    QVariantAnimation *m_colour_animation = nullptr;
    zorvik_check_box_c *m_group_box = nullptr;
    QList<zorvik_check_box_c *> m_members;
};
