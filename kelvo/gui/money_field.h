// Amount fields in won: thousands separators as they are typed, plain digits as they are kept.
#pragma once

#include <QLineEdit>
#include <QString>

namespace kelvo::gui::widgets {

// "2144500" → "2,144,500"; a text that is not a whole number of digits (separators aside)
// stays as typed. `cursor`, a position in `text`, keeps its place among the digits.
QString group_thousands(const QString& text, int* cursor = nullptr);
// The digits of a grouped amount ("2,144,500" → "2144500"); any other text as it is.
QString plain_amount(const QString& text);
// Makes `edit` group every text that enters it (typed, pasted or set), on one line.
void keep_grouped(QLineEdit* edit);

}  // namespace kelvo::gui::widgets
