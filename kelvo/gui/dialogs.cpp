/*
 * Puts the window's questions and messages to the user through Qt's modal dialogs and turns each
 * result into a plain value. Cancelling a file or folder dialog becomes an empty optional, and a
 * message box's answer is found by comparing the clicked button. The message methods share
 * show_box, while the save and recovery questions share three_way and map its index to their own
 * enum. The calls that run a dialog block until the user has answered.
 */
#include "kelvo/gui/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QMessageBox>
#include <QPushButton>

#if defined(KELVO_CAN_PRINT)
#include <QPrintDialog>
#include <QPrinter>
#endif

namespace kelvo::gui::window {

// Qt reports a cancelled dialog as an empty string; nullopt keeps that from being taken for a
// path.
std::optional<QString> Dialogs::open_file(QWidget* parent, const QString& title, const QString& filter) {
    QString f = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    if (f.isEmpty()) return std::nullopt;
    return f;
}

// Uses a dialog object rather than Qt's static helper, since the default suffix can only be set on
// an object.
std::optional<QString> Dialogs::save_file(QWidget* parent, const QString& title, const QString& filter,
                                          const QString& default_suffix, const QString& proposed) {
    QFileDialog d(parent, title, QString(), filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // Both ".json" and "json" end up as "json". Qt adds the suffix only to a name typed without
    // one.
    d.setDefaultSuffix(default_suffix.startsWith('.') ? default_suffix.mid(1) : default_suffix);
    d.selectFile(proposed);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QString> Dialogs::choose_folder(QWidget* parent, const QString& title) {
    QString f = QFileDialog::getExistingDirectory(parent, title);
    if (f.isEmpty()) return std::nullopt;
    return f;
}

namespace {

// Qt ships its buttons' texts in English: every box names its buttons itself.
void show_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message) {
    QMessageBox box(icon, title, message, QMessageBox::NoButton, parent);
    // As the only button it also answers Esc, so the box can be closed by key without an explicit
    // escape button.
    box.setDefaultButton(box.addButton(QString::fromUtf8("확인"), QMessageBox::AcceptRole));
    box.exec();
}

// A question with three answers: the first is the default, the last is Esc's. Returns
// the answer clicked, 0 to 2.
int three_way(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message,
              const char* accept, const char* destructive, const char* reject) {
    QMessageBox box(icon, title, message, QMessageBox::NoButton, parent);
    QPushButton* first = box.addButton(QString::fromUtf8(accept), QMessageBox::AcceptRole);
    QPushButton* second = box.addButton(QString::fromUtf8(destructive), QMessageBox::DestructiveRole);
    QPushButton* third = box.addButton(QString::fromUtf8(reject), QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.setEscapeButton(third);
    box.exec();
    // Buttons are compared by pointer because the platform orders them by role, not by the order
    // they were added. Anything other than the first two, closing the box included, counts as 2.
    return box.clickedButton() == first ? 0 : box.clickedButton() == second ? 1 : 2;
}

}  // namespace

void Dialogs::error(QWidget* parent, const QString& title, const QString& message) {
    show_box(parent, QMessageBox::Critical, title, message);
}

void Dialogs::info(QWidget* parent, const QString& title, const QString& message) {
    show_box(parent, QMessageBox::Information, title, message);
}

void Dialogs::warning(QWidget* parent, const QString& title, const QString& message) {
    show_box(parent, QMessageBox::Warning, title, message);
}

SaveChoice Dialogs::ask_save(QWidget* parent, const QString& title, const QString& message) {
    // The order must match the button texts passed below: three_way returns 1 for the second
    // button, which selects discard. Reordering one without the other would swap the answers.
    constexpr SaveChoice answers[] = {SaveChoice::save, SaveChoice::discard, SaveChoice::cancel};
    return answers[three_way(parent, QMessageBox::Warning, title, message, "저장", "저장 안 함", "취소")];
}

bool Dialogs::confirm(QWidget* parent, const QString& title, const QString& message, const QString& accept) {
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8("취소"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);  // replacing files is never the default
    box.setEscapeButton(cancel);
    box.exec();
    // Only an explicit click on the accepting button, or its key equivalent, gives true; Esc and
    // closing give false.
    return box.clickedButton() == yes;
}

RecoveryChoice Dialogs::ask_recovery(QWidget* parent, const QString& title, const QString& message) {
    // Same pairing as in ask_save: index 0 restores, 1 removes, and 2, which is also the result of
    // Esc, leaves the decision for later.
    constexpr RecoveryChoice answers[] = {RecoveryChoice::restore, RecoveryChoice::remove, RecoveryChoice::later};
    return answers[three_way(parent, QMessageBox::Question, title, message, "복구", "삭제", "나중에")];
}

// fromLocalFile builds a proper file URL; parsed as a plain URL, a Windows path such as "C:/cases"
// would have its drive letter read as the scheme.
void Dialogs::show_folder(const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

#if defined(KELVO_CAN_PRINT)
// The print dialog writes the user's settings into the caller's printer, so the printer must
// outlive the call and is ready to use on true.
bool Dialogs::choose_printer(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8("인쇄"));
    return dialog.exec() == QDialog::Accepted;
}
#endif

}  // namespace kelvo::gui::window
