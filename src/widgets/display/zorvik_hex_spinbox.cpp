#include "widgets/display/zorvik_hex_spinbox.h"

zorvik_hex_spinbox_c::zorvik_hex_spinbox_c(QWidget *parent) : QSpinBox(parent)
{
    setDisplayIntegerBase(16);
    setRange(0, 0xFFFFFF);
}

QString zorvik_hex_spinbox_c::textFromValue(int value) const
{
    const int digits = QString::number(maximum(), displayIntegerBase()).size();
    return QString::number(value, displayIntegerBase()).toUpper().rightJustified(digits, u'0', true);
}

int zorvik_hex_spinbox_c::valueFromText(const QString &text) const
{
    bool ok = false;
    const int value = text.toInt(&ok, displayIntegerBase());
    return ok ? value : 0;
}
