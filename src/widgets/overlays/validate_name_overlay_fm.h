#pragma once
// Asks for a name that the owner judges while the user types.
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_owner.h"

class QLabel;
class QLineEdit;
class zorvik_button_c;
class zorvik_fade_button_c;
class zorvik_solid_button_c;
class validate_name_overlay_fm_c;

class validate_name_overlay_fm_owner_i : public overlay_owner_c {
public:
    /// Sets `valid` and may give a hint to show under the field.
    virtual void validate_name(QString name, bool &valid, QString &hint) = 0;
    /// The overlay has faded out, or is being destroyed.
    virtual void on_validate_name_overlay_close(validate_name_overlay_fm_c *overlay) = 0;

protected:
    ~validate_name_overlay_fm_owner_i() = default;
};

class validate_name_overlay_fm_c : public overlay_form_c {
    Q_OBJECT

public:
    explicit validate_name_overlay_fm_c(validate_name_overlay_fm_owner_i *owner, QWidget *parent = nullptr);
    /// Tells the owner once more.
    ~validate_name_overlay_fm_c() override;

    void set_old_name(const QString &name) { m_old_name = name; }
    QString old_name() const { return m_old_name; }
    /// When set, the unchanged old name is acceptable but not worth a Done.
    void set_accept_old_name(bool accept) { m_accept_old_name = accept; }
    /// Below 1 gives 1.
    void set_max_length(qint32 length);
    void show_overlay(const QString &title, const QString &name);
    bool is_accepted() const { return m_accepted; }
    /// The last name found acceptable.
    QString name() const { return m_name; }

    void retranslate(u16 language) override;
    void relayout() override;
    void place_widgets();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void report_close() override;

private Q_SLOTS:
    void on_edit_name_textChanged(const QString &text);
    void on_btn_done_clicked();
    void on_btn_cancel_clicked();
    void on_btn_close_clicked();

private:
    void build();
    void refresh_state();
    void apply_state_style();

    QString m_old_name = QStringLiteral("Name");
    QString m_name = QStringLiteral("Name");
    bool m_accepted = true;
    bool m_accept_old_name = true;
    QWidget *m_content = nullptr;
    QLabel *m_title = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_hint = nullptr;
    QWidget *m_sign = nullptr;
    zorvik_solid_button_c *m_done = nullptr;
    zorvik_button_c *m_cancel = nullptr;
    zorvik_fade_button_c *m_close = nullptr;
};
