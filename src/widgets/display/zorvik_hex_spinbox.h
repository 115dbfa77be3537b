#pragma once
// A spin box that shows and reads its value as upper-case, zero-padded hexadecimal.
#include <QSpinBox>

class zorvik_hex_spinbox_c : public QSpinBox {
    Q_OBJECT

public:
    explicit zorvik_hex_spinbox_c(QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
};
