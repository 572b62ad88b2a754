/*
 * Groups amounts in won by thousands while they are edited. A validator attached to the line edit
 * rewrites the text instead of refusing it, and text that is not purely digits and commas passes
 * ungrouped.
 */
#include "kelvo/gui/money_field.h"

#include <QValidator>

#include "kelvo/gui/widgets.h"

namespace kelvo::gui::widgets {

namespace {

bool digits_only(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

class GroupingValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        input = group_thousands(one_line(input, &pos), &pos);
        return Acceptable;
    }
};

}  // namespace

QString plain_amount(const QString& text) {
    QString digits = text;
    digits.remove(u',');
    return digits_only(digits) ? digits : text;
}

QString group_thousands(const QString& text, int* cursor) {
    const QString digits = plain_amount(text);
    if (!digits_only(digits)) return text;
    int before = 0;  // digits before the cursor
    if (cursor)
        for (int i = 0; i < *cursor && i < text.size(); ++i) before += text[i] != u',';
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 2144500 has seven, so
        // before the second (6 left) and the fifth (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    if (cursor) {
        int pos = 0;
        // Walks past as many digits as stood before the cursor: 5 in "2144500" becomes 7 in
        // "2,144,500".
        for (int seen = 0; pos < out.size() && seen < before; ++pos) seen += out[pos] != u',';
        *cursor = pos;
    }
    return out;
}

void keep_grouped(QLineEdit* edit) { edit->setValidator(new GroupingValidator(edit)); }

}  // namespace kelvo::gui::widgets
