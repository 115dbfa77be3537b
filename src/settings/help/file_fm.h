#pragma once
// One attached file of the support form: its icon, its name and a remove button.
#include <QWidget>

class QLabel;
class file_upload_fm_c;
class zorvik_fade_button_c;

class file_fm_c : public QWidget {
    Q_OBJECT

public:
    file_fm_c(file_upload_fm_c *owner, QWidget *parent = nullptr);

    void set_file_path(const QString &path);
    QString file_path() const { return m_path; }

private Q_SLOTS:
    void on_btn_remove_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place_remove_button();

    file_upload_fm_c *m_owner;
    QString m_path;
    QWidget *m_content;
    QLabel *m_name;
    zorvik_fade_button_c *m_remove;
};
