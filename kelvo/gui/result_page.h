// Step page: the calculation's report in a fixed-width font, with scroll bars set in from
// the card's edge.
#pragma once

#include <QFrame>
#include <QPlainTextEdit>
#include <QString>

namespace kelvo::gui::window {

class ResultPage : public QFrame {
public:
    explicit ResultPage(QWidget* parent);
    QPlainTextEdit* text() const { return text_; }
    void show_report(const QString& report);

private:
    QPlainTextEdit* text_;
};

}  // namespace kelvo::gui::window
