#pragma once
// A label that, when asked to, breaks its text into lines by width and ends the last allowed line
// with "...".
#include <QLabel>

class elide_label_c : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool ElideEnable READ elide_enable WRITE set_elide_enable)
    Q_PROPERTY(int MaxLine READ max_line WRITE set_max_line)
    Q_PROPERTY(bool elide_right READ elide_right WRITE set_elide_right)

public:
    explicit elide_label_c(QWidget *parent = nullptr);

    bool elide_enable() const { return m_elide; }
    void set_elide_enable(bool on);
    int max_line() const { return m_max_line; }
    /// Never less than 1.
    void set_max_line(int lines);

    /// Kept for the forms that set it; the label elides at the end of its text either way.
    bool elide_right() const { return m_elide_right; }
    void set_elide_right(bool on);

    /// The text as the label draws it into its area.
    QString display_text() const;

    static QString elide_text(const QFontMetrics &metrics, const QString &text, int width, int &line_count,
                              int max_lines);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect text_area() const;

    bool m_elide = false;
    int m_max_line = 1;
    bool m_elide_right = true;
};
